#include "qt/main_window.h"

#include "msx/form1.h"
#include "qt/brain_panel.h"
#include "qt/browser_panel.h"
#include "qt/button_column.h"
#include "qt/command_rows.h"
#include "qt/drop_router.h"
#include "qt/io_control_panel.h"
#include "qt/main_menus.h"
#include "qt/options_panel.h"
#include "qt/record_panel.h"
#include "qt/stored_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <type_traits>

namespace fern {

MainWindowView::MainWindowView(TForm1& form, const EventGate& gate)
    : m_form(form), m_gate(gate.repairingWith([&form] { form.lineAfterFailure(); })), m_bind(m_gate)
{
    setObjectName("Form1");
    setWindowIcon(stored::windowIcon());
    setCursor(Qt::PointingHandCursor);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor::fromRgb(Silver));
    setPalette(silver);

    buildMainMenus(menuBar(), m_form, m_bind);

    auto* central = new QWidget;
    central->setObjectName("Panel1");
    central->setAutoFillBackground(true);
    m_bands = tight(new QVBoxLayout(central), 4, 3);

    auto* main = new QWidget;
    auto* grid = tight(new QGridLayout(main), 0, 3);
    grid->addWidget(new BrowserPanel(m_form, m_kit), 0, 0);
    auto* io = new IoControlPanel(m_form, m_kit);
    grid->addWidget(io, 0, 1);
    grid->addWidget(new ConfigurationPanel(m_form, m_kit), 0, 2);
    grid->addWidget(new ChipsetPanel(m_form, m_kit), 0, 3);
    grid->addWidget(new BrainPanel(m_form, m_kit), 1, 0, 1, 2);
    grid->addWidget(new SoundPanel(m_form, m_kit), 1, 2);
    grid->addWidget(new CpuAndPcHardwarePanel(m_form, m_kit), 1, 3);
    grid->addWidget(new ButtonColumn(m_form, m_kit), 0, 4, 2, 1);
    grid->setRowStretch(0, 1);
    m_bands->addWidget(main, 1);
    setCentralWidget(central);

    // Wide enough for the widest band, those of the taller levels too before they are built, and
    // never resized by the player.
    const QMargins margins = m_bands->contentsMargins();
    WidthProbes probes;
    const int lowerBands = std::max(CommandBand::widthHint(m_form, probes), RecordBand::widthHint(m_form, probes));
    setFixedWidth(std::max(central->sizeHint().width(), lowerBands + margins.left() + margins.right()));
    auto* drops = new DropRouter(*this, m_form, m_gate);
    for (const auto& [area, target] : io->dropAreas())
        drops->addArea(area, target);
    followWindow();
}

void MainWindowView::followWindow()
{
    auto& window = m_form.window;
    m_bind.follow(window, [this, &window] {
        setWindowTitle(toQt(window.caption()));
        applyHeight();
        showDefaultButton();
        if (window.visible() && !isVisible()) {
            show();
        } else if (!window.visible() && isVisible() && !m_closing) {
            close();
        }
        if (window.frontRequests() != m_frontRequests) {
            m_frontRequests = window.frontRequests();
            raise();
            activateWindow();
        }
    });
}

void MainWindowView::showDefaultButton()
{
    const Button* chosen = m_form.window.defaultButton();
    const auto& buttons = m_kit.buttons();
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it)
        it.value()->setDefault(it.key() == chosen);
}

void MainWindowView::applyHeight()
{
    const int outer = m_form.window.height();
    // The bands of the taller levels are made the first time they are shown, so that a start
    // builds only what it shows; the upper one first, so that Tab reaches them in their order.
    const auto band = [this, outer](auto*& made, int height) {
        using Band = std::remove_pointer_t<std::remove_reference_t<decltype(made)>>;
        if (outer >= height && !made) {
            made = new Band(m_form, m_kit);
            m_bands->addWidget(made);
            showDefaultButton();
        }
        if (made)
            made->setVisible(outer >= height);
    };
    band(m_advancedBand, TForm1::Level2Height);
    band(m_recordBand, TForm1::Level3Height);
    if (outer <= 0)
        return;
    // The window manager's title bar and frame are part of the outer height once they are known.
    const int frame = isVisible() ? std::max(0, frameGeometry().height() - geometry().height()) : 0;
    setFixedHeight(outer - frame);
}

void MainWindowView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_bind.run([this] { m_form.firstShown(); });
    // The window manager tells the frame's size some time after the window is mapped, and Qt
    // sends no event for it: look again a few times while it settles.
    for (int delay : {0, 100, 300, 1000})
        QTimer::singleShot(delay, this, [this] { applyHeight(); });
}

void MainWindowView::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        applyHeight();
}

void MainWindowView::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    applyHeight();
}

bool MainWindowView::event(QEvent* event)
{
    // Ctrl+Z belongs to the text field that has the focus, read-only ones too: the window's
    // "Undo delete" takes it only elsewhere.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
        const QWidget* focus = QApplication::focusWidget();
        if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
            qobject_cast<const QTextEdit*>(focus)) {
            event->accept();
            return true;
        }
    }
    return QMainWindow::event(event);
}

void MainWindowView::keyPressEvent(QKeyEvent* event)
{
    // Enter that no control took for itself presses the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_form.window.defaultButton()) {
        Button* target = m_form.window.defaultButton();
        m_bind.run([target] { target->click(); });
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindowView::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, whichever side windows are open.
    m_closing = true;
    m_form.window.close();
    event->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace fern

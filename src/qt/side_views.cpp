#include "qt/side_views.h"

#include "windows/side_windows.h"
#include "windows/tips_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fern {

SideWindowView::SideWindowView(Window& model, const EventGate& gate) : m_bind(gate), m_model(model)
{
    setObjectName(QString::fromStdString(model.name()));
    m_bind.follow(model, [this] {
        setWindowTitle(toQt(m_model.caption()));
        if (m_model.visible() != isVisible())
            setVisible(m_model.visible());
        if (m_model.frontRequests() != m_frontRequests) {
            m_frontRequests = m_model.frontRequests();
            raise();
            activateWindow();
        }
    });
}

void SideWindowView::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_model.close();
}

namespace {
QMenu* fileMenu(QMainWindow* window, Binder& bind, MenuItem& quit)
{
    auto* menu = window->menuBar()->addMenu("&File");
    bind.menuItem(quit, menu->addAction(QString()));
    return menu;
}
} // namespace

ReaderView::ReaderView(Treader& form, const EventGate& gate) : SideWindowView(form.reader, gate)
{
    fileMenu(this, m_bind, form.Quit1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* text = new QPlainTextEdit;
    text->setFont(QFont("Arial", 9));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_bind.memo(form.fmsxman, text);
    layout->addWidget(text, 1);
    auto* close = new QPushButton;
    m_bind.button(form.Button1, close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    setCentralWidget(central);
    setFixedSize(560, 420);
}

AboutView::AboutView(TForm3& form, const EventGate& gate) : SideWindowView(form.Form3, gate)
{
    fileMenu(this, m_bind, form.Quit1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* picture = new PictureBox;
    picture->setAccessibleName("Logo");
    picture->setAlignment(Qt::AlignCenter);
    m_bind.picture(form.Image1, picture);
    layout->addWidget(picture, 1);
    auto* credits = new QLabel;
    credits->setAlignment(Qt::AlignCenter);
    m_bind.label(form.Label1, credits);
    layout->addWidget(credits);
    auto* mail = new QLabel;
    mail->setAlignment(Qt::AlignCenter);
    QFont underlined = mail->font();
    underlined.setUnderline(true);
    mail->setFont(underlined);
    m_bind.label(form.Label2, mail);
    form.Label2.setColour(0x0000FF);
    layout->addWidget(mail);
    setCentralWidget(central);
    setFixedSize(360, 260);
}

CpuInfoView::CpuInfoView(TForm4& form, const EventGate& gate) : SideWindowView(form.Form4, gate)
{
    fileMenu(this, m_bind, form.Quit1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    const auto framed = [&](Label& model) {
        auto* frame = new QFrame;
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        auto* inner = new QHBoxLayout(frame);
        auto* label = new QLabel;
        m_bind.label(model, label);
        inner->addWidget(label);
        return frame;
    };
    layout->addWidget(framed(form.vendor));
    auto* row = new QHBoxLayout;
    row->addWidget(framed(form.cputype), 1);
    auto* close = new QPushButton;
    m_bind.button(form.Button1, close);
    row->addWidget(close);
    layout->addLayout(row);
    setCentralWidget(central);
    setFixedSize(300, 130);
}

TipsView::TipsView(TForm5& form, const EventGate& gate) : SideWindowView(form.Form5, gate)
{
    menuBar()->setNativeMenuBar(false);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* memo = new QPlainTextEdit;
    m_bind.memo(form.Memo1, memo);
    layout->addWidget(memo, 1);
    auto* bar = new QPushButton;
    bar->setFlat(false);
    bar->setMinimumHeight(26);
    m_bind.button(form.Panel1, bar);
    layout->addWidget(bar);
    setCentralWidget(central);
    resize(360, 200);
}

MidiPlayerView::MidiPlayerView(TForm6& form, const EventGate& gate) : SideWindowView(form.Form6, gate)
{
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addStretch(1);
    auto* quit = new QPushButton;
    m_bind.button(form.Button3, quit);
    layout->addWidget(quit, 0, Qt::AlignRight);
    setCentralWidget(central);
    setFixedSize(483, 146);
}

SpaceView::SpaceView(TSpace& form, const EventGate& gate) : SideWindowView(form.Space, gate)
{
    fileMenu(this, m_bind, form.Quit1);
    auto* field = new QFrame;
    field->setObjectName("Panel1");
    field->setAutoFillBackground(true);
    QPalette black = field->palette();
    black.setColor(QPalette::Window, Qt::black);
    field->setPalette(black);
    setCentralWidget(field);
    setFixedSize(870, 640);
}

} // namespace fern

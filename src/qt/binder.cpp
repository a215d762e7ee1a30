#include "qt/binder.h"


#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>

namespace fern {

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Not passed on: Qt's default takes a double click for one more press, which would run the
    // click handler again after the double click's own.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    else
        QLabel::mouseDoubleClickEvent(event);
}

void PictureBox::setClickable(bool clickable)
{
    m_clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_clickable && !event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureBox::showStored()
{
    m_storedPending = true;
    if (!m_drawStored || isVisible())
        applyStored();
    else
        setPixmap(QPixmap());
}

void PictureBox::showFile(const QPixmap& pixmap)
{
    m_storedPending = false;
    setPixmap(pixmap);
}

void PictureBox::showEvent(QShowEvent* event)
{
    if (m_storedPending)
        applyStored();
    QLabel::showEvent(event);
}

void PictureBox::applyStored()
{
    if (m_drawStored) {
        m_stored = m_drawStored();
        m_drawStored = nullptr;
    }
    m_storedPending = false;
    setPixmap(m_stored);
}

namespace {

/// The image format a file name suggests: read as that format only, no image plugin is loaded to
/// guess (see readAs).
const char* formatHint(const std::string& file)
{
    const auto dot = file.rfind('.');
    const QByteArray extension = dot == std::string::npos ? QByteArray() : QByteArray(file.c_str() + dot + 1).toLower();
    return extension == "bmp" ? "BMP" : extension == "ico" ? "ICO" : nullptr;
}

/// The picture in `bytes`, read as `format` only when it is given. Qt's own guess, which it makes
/// even when told the format, loads every image plugin (GIF, ICO, JPEG and the JPEG library) and
/// asks each one first: about 2 ms of the start, for a machine picture that is a bitmap.
QPixmap readAs(const std::string& bytes, const char* format)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(!format);
    return QPixmap::fromImageReader(&reader);
}

/// Shows or hides a widget as its model says. A widget that has no parent yet is only marked
/// hidden: showing it would open it as a window of its own; it shows with the window it joins.
void showAsModel(QWidget* widget, const Control& model)
{
    if (!model.visible())
        widget->setVisible(false);
    else if (widget->parentWidget())
        widget->setVisible(true);
    widget->setEnabled(model.enabled());
}

void named(QObject* object, const Control& model)
{
    object->setObjectName(toQt(model.name()));
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && !widget->hasFocus()) {
                event->ignore();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void ignoreWheelUnlessFocused(QWidget* widget)
{
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->installEventFilter(new WheelGuard(widget));
}

void Binder::follow(Control& model, std::function<void()> sync)
{
    sync();
    m_subscriptions.push_back(model.observe(std::move(sync)));
}

void Binder::label(Label& model, QLabel* widget, const QString& spokenAs)
{
    named(widget, model);
    widget->setTextFormat(Qt::PlainText);
    const QPalette original = widget->palette();
    follow(model, [&model, widget, original, spokenAs] {
        const QString caption = toQt(model.caption());
        widget->setText(caption);
        if (!spokenAs.isEmpty())
            widget->setAccessibleName(caption.isEmpty() ? spokenAs : spokenAs + ": " + caption);
        // What a cut label leaves out, for the eye and for a screen reader alike.
        widget->setToolTip(toQt(model.hint()));
        widget->setAccessibleDescription(widget->toolTip());
        showAsModel(widget, model);
        QPalette palette = original;
        if (const auto colour = model.colour())
            palette.setColor(QPalette::WindowText, QColor::fromRgb(*colour));
        widget->setPalette(palette);
    });
}

void Binder::linkLabel(Label& model, QLabel* widget)
{
    named(widget, model);
    widget->setTextFormat(Qt::RichText);
    widget->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    follow(model, [&model, widget] {
        const QString colour =
            model.colour() ? QColor::fromRgb(*model.colour()).name() : widget->palette().color(QPalette::Link).name();
        widget->setText(QString("<a href=\"#\" style=\"color:%1\">%2</a>")
                            .arg(colour, toQt(model.caption()).toHtmlEscaped()));
        showAsModel(widget, model);
    });
    QObject::connect(widget, &QLabel::linkActivated, widget, [this, &model] { run([&model] { model.click(); }); });
}

void Binder::button(Button& model, QAbstractButton* widget)
{
    named(widget, model);
    follow(model, [&model, widget] {
        widget->setText(toQt(model.caption()));
        showAsModel(widget, model);
    });
    QObject::connect(widget, &QAbstractButton::clicked, widget, [this, &model] { run([&model] { model.click(); }); });
}

void Binder::menuItem(MenuItem& model, QAction* action, bool checkable)
{
    named(action, model);
    action->setCheckable(checkable);
    const auto sync = [&model, action] {
        const QSignalBlocker block(action);
        action->setText(toQt(model.caption()));
        action->setVisible(model.visible());
        action->setEnabled(model.enabled());
        action->setChecked(model.checked());
    };
    follow(model, sync);
    // Qt would toggle the check mark itself; the handler decides, so the action follows the model.
    QObject::connect(action, &QAction::triggered, action, [this, &model, sync] {
        run([&model] { model.click(); });
        sync();
    });
}

namespace {

/// A list box that a screen reader hears by its name, with the chosen item as its value: on Linux,
/// Qt's own interface speaks the chosen item as the name and leaves the accessible name unsaid.
class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* combo = static_cast<const QComboBox*>(widget());
        if (kind == QAccessible::Name)
            return combo->accessibleName();
        if (kind == QAccessible::Value)
            return combo->currentText();
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* namedComboFactory(const QString& className, QObject* object)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    if (className != QLatin1String("QComboBox") || !combo || combo->accessibleName().isEmpty())
        return nullptr;
    return new NamedComboAccessible(combo);
}

} // namespace

Binder::Binder(const EventGate& gate) : m_gate(gate)
{
    // Before any widget is made: Qt keeps the first interface it makes for a widget.
    static const bool factoryInstalled = (QAccessible::installFactory(namedComboFactory), true);
    (void)factoryInstalled;
}

void Binder::combo(Combo& model, QComboBox* widget)
{
    named(widget, model);
    widget->setEditable(model.editable());
    // Typed text is the field's value; the list keeps offering the model's items only.
    widget->setInsertPolicy(QComboBox::NoInsert);
    ignoreWheelUnlessFocused(widget);
    {
        const QSignalBlocker block(widget);
        for (const auto& item : model.items())
            widget->addItem(toQt(item));
    }
    const auto sync = [&model, widget] {
        const QSignalBlocker block(widget);
        widget->setCurrentIndex(model.itemIndex());
        if (model.editable() && widget->currentText() != toQt(model.text()))
            widget->setEditText(toQt(model.text()));
        showAsModel(widget, model);
    };
    follow(model, sync);
    QObject::connect(widget, &QComboBox::activated, widget, [this, &model, sync](int index) {
        run([&model, index] { model.choose(index); });
        sync();
    });
    if (model.editable()) {
        QObject::connect(widget->lineEdit(), &QLineEdit::textEdited, widget, [this, &model](const QString& text) {
            run([&model, text] { model.edit(fromQt(text)); });
        });
    }
}

void Binder::trackBar(TrackBar& model, QSlider* widget)
{
    named(widget, model);
    ignoreWheelUnlessFocused(widget);
    const auto sync = [&model, widget] {
        const QSignalBlocker block(widget);
        widget->setRange(model.min(), model.max());
        widget->setValue(model.position());
        showAsModel(widget, model);
    };
    follow(model, sync);
    QObject::connect(widget, &QSlider::valueChanged, widget, [this, &model, sync](int value) {
        run([&model, value] { model.setPosition(value); });
        sync();
    });
}

void Binder::edit(Edit& model, QLineEdit* widget)
{
    named(widget, model);
    follow(model, [&model, widget] {
        const QString text = toQt(model.text());
        if (widget->text() != text) {
            const QSignalBlocker block(widget);
            widget->setText(text);
            widget->setCursorPosition(0);
        }
        showAsModel(widget, model);
    });
    QObject::connect(widget, &QLineEdit::textEdited, widget,
                     [this, &model](const QString& text) { run([&model, text] { model.edit(fromQt(text)); }); });
}

void Binder::memo(Memo& model, QPlainTextEdit* widget)
{
    named(widget, model);
    follow(model, [&model, widget] {
        QStringList lines;
        for (const auto& line : model.lines())
            lines << toQt(line);
        const QSignalBlocker block(widget);
        widget->setPlainText(lines.join('\n'));
        showAsModel(widget, model);
    });
}

void Binder::picture(Picture& model, PictureBox* widget)
{
    named(widget, model);
    widget->setClickable(static_cast<bool>(model.onClick));
    follow(model, [&model, widget, shown = -1]() mutable {
        if (model.generation() != shown) {
            shown = model.generation();
            if (!model.content()) {
                widget->showStored();
            } else {
                // The bytes the form read and checked for this load: no second read, which could
                // see another file.
                const auto& bytes = *model.content();
                widget->showFile(readAs(bytes, formatHint(model.file())));
            }
        }
        showAsModel(widget, model);
    });
    QObject::connect(widget, &PictureBox::clicked, widget, [this, &model] { run([&model] { model.click(); }); });
    QObject::connect(widget, &PictureBox::doubleClicked, widget,
                     [this, &model] { run([&model] { model.dblClick(); }); });
}

void Binder::progressBar(ProgressBar& model, QProgressBar* widget)
{
    named(widget, model);
    follow(model, [&model, widget] {
        // An empty range would make Qt animate the bar as busy; the model keeps its own values.
        widget->setRange(model.min(), std::max(model.min() + 1, model.max()));
        widget->setValue(model.position());
        showAsModel(widget, model);
    });
}

void Binder::navigator(Navigator& model, QWidget* bar, const std::vector<QAbstractButton*>& buttons)
{
    named(bar, model);
    follow(model, [&model, bar] { showAsModel(bar, model); });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto key = static_cast<Navigator::Key>(i);
        QObject::connect(buttons[i], &QAbstractButton::clicked, buttons[i],
                         [this, &model, key] { run([&model, key] { model.click(key); }); });
    }
}

void Binder::spinButton(SpinButton& model, QAbstractButton* up, QAbstractButton* down)
{
    up->setObjectName(toQt(model.name()) + "Up");
    down->setObjectName(toQt(model.name()) + "Down");
    QObject::connect(up, &QAbstractButton::clicked, up, [this, &model] { run([&model] { model.clickUp(); }); });
    QObject::connect(down, &QAbstractButton::clicked, down, [this, &model] { run([&model] { model.clickDown(); }); });
}

} // namespace fern

#include "qt/widget_kit.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>

namespace fern {

QGroupBox* groupBox(const QString& title, const QString& objectName)
{
    auto* box = new QGroupBox(title);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    return box;
}

QLabel* staticLabel(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QFrame* raisedPanel(const QString& objectName)
{
    auto* frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QPushButton* WidgetKit::button(Button& model, int width)
{
    auto* widget = new QPushButton;
    // A focused button takes Enter itself, as buttons do in dialogs.
    widget->setAutoDefault(true);
    widget->setFixedHeight(RowHeight + 2);
    if (width > 0)
        widget->setFixedWidth(width);
    m_bind.button(model, widget);
    m_buttons.insert(&model, widget);
    return widget;
}

QComboBox* WidgetKit::combo(Combo& model, const QString& accessibleName, int width)
{
    auto* widget = new QComboBox;
    widget->setAccessibleName(accessibleName);
    widget->setFixedHeight(RowHeight);
    if (width > 0)
        widget->setFixedWidth(width);
    m_bind.combo(model, widget);
    return widget;
}

QLineEdit* WidgetKit::edit(Edit& model, const QString& accessibleName)
{
    auto* widget = new QLineEdit;
    widget->setFixedHeight(RowHeight);
    widget->setAccessibleName(accessibleName);
    m_bind.edit(model, widget);
    return widget;
}

namespace {

/// An empty place as wide as a widget wants to be; it counts as a widget, so the layout puts its
/// spacing beside it as it would beside the widget.
class WidthItem : public QSpacerItem {
public:
    explicit WidthItem(int width) : QSpacerItem(width, 1) {}
    bool isEmpty() const override { return false; }
};

} // namespace

struct WidthProbes::Widgets {
    QLabel label;
    QLineEdit edit;
    QComboBox combo;
    QPushButton button;
};

WidthProbes::WidthProbes() : m_widgets(std::make_unique<Widgets>())
{
    m_widgets->label.setTextFormat(Qt::PlainText);
    m_widgets->combo.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_widgets->button.setAutoDefault(true);
}

WidthProbes::~WidthProbes() = default;

QSpacerItem* WidthProbes::label(const std::string& text)
{
    m_widgets->label.setText(toQt(text));
    return fixed(m_widgets->label.sizeHint().width());
}

QSpacerItem* WidthProbes::edit() { return fixed(m_widgets->edit.sizeHint().width()); }

QSpacerItem* WidthProbes::combo(const Combo& model)
{
    QComboBox& combo = m_widgets->combo;
    combo.setEditable(model.editable());
    combo.clear();
    for (const auto& item : model.items())
        combo.addItem(toQt(item));
    return fixed(combo.sizeHint().width());
}

QSpacerItem* WidthProbes::button(const std::string& text)
{
    m_widgets->button.setText(toQt(text));
    return fixed(m_widgets->button.sizeHint().width());
}

QSpacerItem* WidthProbes::fixed(int width) { return new WidthItem(width); }

ElidedLabel::ElidedLabel(Qt::TextElideMode mode) : m_mode(mode)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(room, alignment(), fontMetrics().elidedText(text(), m_mode, room.width()));
}

} // namespace fern

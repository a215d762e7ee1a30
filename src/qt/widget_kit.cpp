#include "qt/widget_kit.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

} // namespace fern

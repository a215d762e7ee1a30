#pragma once

// The small pieces every panel of the main window is made of: compact layouts, group boxes,
// static labels, and buttons and combo boxes that are bound to their models as they are made.

#include "qt/binder.h"

#include <QLabel>
#include <QMap>
#include <QRgb>
#include <QString>

#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;

namespace fern {

constexpr QRgb Silver = 0xC0C0C0;
constexpr QRgb Navy = 0x000080;
/// The height of a one-line control: the window's heights leave no room for more.
constexpr int RowHeight = 20;

/// A layout with the window's narrow margins and spacing.
template <typename Layout>
Layout* tight(Layout* layout, int margin = 3, int spacing = 2)
{
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

/// A titled group box; named when `objectName` is given.
QGroupBox* groupBox(const QString& title, const QString& objectName = {});
/// A label whose text never changes; named when `objectName` is given.
QLabel* staticLabel(const QString& text, const QString& objectName = {});
/// A raised panel, named.
QFrame* raisedPanel(const QString& objectName);

/// A one-line label that takes only the room its row leaves and cuts its text with "…" to fit
/// (`mode` says where), so a long game name never pushes the layout; the whole text belongs in
/// its tooltip.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(Qt::TextElideMode mode);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::TextElideMode m_mode;
};

/// Makes bound widgets and keeps every button it made, so the window can find a model's button.
class WidgetKit {
public:
    explicit WidgetKit(Binder& bind) : m_bind(bind) {}

    Binder& bind() const { return m_bind; }

    /// A push button of one row's height (and `width` when given), bound to `model` and kept.
    QPushButton* button(Button& model, int width = 0);
    /// A combo box of one row's height (and `width` when given), bound to `model`.
    QComboBox* combo(Combo& model, const QString& accessibleName, int width = 0);
    /// A one-line edit of one row's height, bound to `model`.
    QLineEdit* edit(Edit& model, const QString& accessibleName);

    /// Every button made so far, by its model.
    const QMap<const Button*, QPushButton*>& buttons() const { return m_buttons; }

private:
    Binder& m_bind;
    QMap<const Button*, QPushButton*> m_buttons;
};

/// Stand-ins for the widgets of a band the window builds only when it first grows to it: the
/// band's layouts, filled with empty items as wide as its widgets would want to be, tell the
/// band's width before the band exists.
/// One probe of each kind stands in for all the widgets of that kind.
class WidthProbes {
public:
    WidthProbes();
    ~WidthProbes();

    /// As wide as a label showing `text`.
    QSpacerItem* label(const std::string& text);
    /// As wide as a one-line edit.
    QSpacerItem* edit();
    /// As wide as a combo box showing `model`'s items.
    QSpacerItem* combo(const Combo& model);
    /// As wide as a push button captioned `text`.
    QSpacerItem* button(const std::string& text);
    /// Exactly `width` wide, for a widget of fixed width.
    static QSpacerItem* fixed(int width);

private:
    struct Widgets;
    std::unique_ptr<Widgets> m_widgets;
};

} // namespace fern

/*
 * Gives the whole application its look: a proxy over Fusion that lays out and paints group boxes
 * itself, with the title sitting on the frame line, and that puts off loading the menu bar's
 * overflow picture until something first draws or measures it. DeferredIconEngine holds a factory
 * and routes every paint and size query through icon(), which calls the factory once and keeps the
 * result. applyLook installs the style and sets the application font.
 */
#include "qt/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

#include <functional>
#include <optional>

namespace fern {

namespace {

/// An icon that is made the first time it is drawn or measured.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // The copy takes both the factory and any icon already made, so a clone made after the first
    // draw does not build the picture again.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // The factory runs only on the first call; every later paint, pixmap or size query reuses the
    // kept icon.
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

} // namespace

CompactStyle::CompactStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

QRect CompactStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                   const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect r = box->rect;
    // An untitled box gets a zero title height, so its frame starts at the top. With a 13-pixel
    // font the frame starts 6 pixels down (13 / 2), on the middle of the title.
    const int title = box->text.isEmpty() ? 0 : box->fontMetrics.height();
    switch (part) {
    case SC_GroupBoxFrame:
        return r.adjusted(0, title / 2, 0, 0);
    case SC_GroupBoxContents:
        // The contents sit 2 pixels inside the frame on the sides and bottom, and below the whole
        // title, but never less than 2 pixels from the top.
        return r.adjusted(2, std::max(title, 2), -2, -2);
    case SC_GroupBoxLabel: {
        const int width = box->fontMetrics.horizontalAdvance(box->text) + 4;
        // When the text is empty the height is 0, so the rectangle is empty, and
        // drawComplexControl neither cuts the frame nor draws any text.
        return {r.left() + 6, r.top(), width, title};
    }
    default:
        // Any other part, such as a check box, gets an empty rectangle.
        return {};
    }
}

void CompactStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect frame = subControlRect(control, option, SC_GroupBoxFrame, widget);
    const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
    // The clip and pens are undone before the title is drawn, because the title's own area is cut
    // out of the clip.
    painter->save();
    // An etched line, broken where the title stands.
    QRegion clip(box->rect);
    if (!label.isEmpty())
        clip -= label;
    painter->setClipRegion(clip);
    painter->setPen(box->palette.color(QPalette::Dark));
    // A dark rectangle with a light one a pixel to the right and below makes the etched line.
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    painter->setPen(box->palette.color(QPalette::Light));
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->restore();
    if (!label.isEmpty())
        drawItemText(painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                     box->state & State_Enabled, box->text, QPalette::WindowText);
}

QIcon CompactStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // Every menu bar reads this picture when it is made, and Qt reads a picture by asking every
    // image plugin first: the GIF, ICO and JPEG plugins and the JPEG library loaded before the
    // window could show, about 2 ms, for a button shown only when the menus do not fit.
    if (icon != SP_ToolBarHorizontalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    QStyleOption direction;
    // The direction is copied by value, since the option may be gone by the first draw. With no
    // option it falls back to the application's direction.
    direction.direction = option ? option->direction : QGuiApplication::layoutDirection();
    return QIcon(new DeferredIconEngine(
        [this, icon, direction] { return QProxyStyle::standardIcon(icon, &direction, nullptr); }));
}

void applyLook()
{
    QApplication::setStyle(new CompactStyle);
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily("MS Sans Serif"))
        font.setFamily("MS Sans Serif");
    font.setPointSize(8);
    QApplication::setFont(font);
}

} // namespace fern

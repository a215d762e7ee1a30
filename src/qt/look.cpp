#include "qt/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace fern {

CompactStyle::CompactStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

QRect CompactStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                   const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box)
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect r = box->rect;
    const int title = box->text.isEmpty() ? 0 : box->fontMetrics.height();
    switch (part) {
    case SC_GroupBoxFrame:
        return r.adjusted(0, title / 2, 0, 0);
    case SC_GroupBoxContents:
        return r.adjusted(2, std::max(title, 2), -2, -2);
    case SC_GroupBoxLabel: {
        const int width = box->fontMetrics.horizontalAdvance(box->text) + 4;
        return {r.left() + 6, r.top(), width, title};
    }
    default:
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
    painter->save();
    // An etched line, broken where the title stands.
    QRegion clip(box->rect);
    if (!label.isEmpty())
        clip -= label;
    painter->setClipRegion(clip);
    painter->setPen(box->palette.color(QPalette::Dark));
    painter->drawRect(frame.adjusted(0, 0, -2, -2));
    painter->setPen(box->palette.color(QPalette::Light));
    painter->drawRect(frame.adjusted(1, 1, -1, -1));
    painter->restore();
    if (!label.isEmpty())
        drawItemText(painter, label, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                     box->state & State_Enabled, box->text, QPalette::WindowText);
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

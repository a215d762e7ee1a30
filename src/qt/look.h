#pragma once

#include <QProxyStyle>

namespace fern {

/// Fusion with compact group boxes: the title sits on the frame line, as the window's fixed
/// heights need. Done in the style, since a style sheet would restyle every widget at start-up.
class CompactStyle : public QProxyStyle {
public:
    CompactStyle();
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    /// Fusion's icons; the menu bar's overflow icon is read only when it is first drawn.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};

/// The program's look for the whole application: the compact style and the window font
/// ("MS Sans Serif" at 8 points where it exists, else the desktop's own family at that size).
void applyLook();

} // namespace fern

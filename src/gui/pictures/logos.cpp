/*
 * Paints the two 240x120 about-box logos. The fern logo lays a diagonal gradient and a soft halo,
 * draws two fronds with drawFrond along cubic stem paths, the smaller darker one first so the
 * brighter one sits in front, and sets shadowed lettering to the right. The kelp logo paints a sea
 * gradient, slanted light shafts and a sand bank, adds four drawKelp strands at the sides, fixed
 * bubbles and centred lettering. Both helpers draw straight onto the caller's painter and leave
 * its pen and brush changed.
 */
#include "gui/pictures/drawing.h"
#include "gui/pictures/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace fern::pictures {

namespace {

// One fern frond: a curved stem with pairs of tapering leaflets (pinnae) whose edges are scalloped
// into small lobes.
void drawFrond(QPainter& painter, const QPainterPath& stem, double maxLeaflet, QColor dark, QColor light)
{
    // Leaflet pairs sit at t = 0.05 + 0.9·i/14 along the stem, so the first is at 5 percent and
    // the last at 95 percent, clear of both ends.
    const int pairs = 15;
    for (int i = 0; i < pairs; ++i) {
        const double t = 0.05 + 0.9 * i / (pairs - 1);
        const QPointF base = stem.pointAtPercent(t);
        // Qt measures angles counter-clockwise with y up; turn into screen radians.
        const double heading = -stem.angleAtPercent(t) * pi / 180.0;
        // Leaflets shrink toward the tip: with maxLeaflet 22, t = 0.05 gives about 22·0.965 + 2.5
        // ≈ 23.7 and t = 0.95 gives about 22·0.123 + 2.5 ≈ 5.2. The added 2.5 keeps the last
        // leaflets visible, and the width below never drops under 1.6.
        const double length = maxLeaflet * std::pow(1.0 - t, 0.7) + 2.5;
        const double width = std::max(1.6, length * 0.24);
        for (int side = -1; side <= 1; side += 2) {
            // Each leaflet leaves the stem one radian, about 57 degrees, to either side of the
            // stem's direction.
            const double angle = heading + side * 1.0;
            const QPointF dir(std::cos(angle), std::sin(angle));
            const QPointF normal(-dir.y(), dir.x());
            const QPointF tip = base + dir * length;
            // Half-width along the leaflet: full near the stem, narrowing to the tip, with a
            // bump for every lobe.
            const int lobes = std::max(2, static_cast<int>(length / 3.0));
            const auto edge = [&](int k, double sign) {
                const double s = static_cast<double>(k) / (2 * lobes);
                // s runs from 0 at the base to 1 at the tip; at s = 1 the sine's argument is
                // clamped to π, so the half-width is zero and the last edge point is the tip
                // itself, while the 0.15 offset keeps the base end from starting at zero width.
                const double taper = std::sin(pi * std::min(1.0, 0.15 + s * 0.95)) * (1.0 - 0.55 * s);
                // Odd k are quadTo control points at full width and even k are curve ends at 62
                // percent, so each control bulges past its neighbours and makes one rounded lobe.
                const double bump = k % 2 ? 1.0 : 0.62;
                return along(base, tip, s) + normal * (sign * width * taper * bump);
            };
            QPainterPath leaf;
            leaf.moveTo(base);
            for (int k = 1; k < 2 * lobes; k += 2)
                leaf.quadTo(edge(k, 1), edge(k + 1, 1));
            // The last even k already equals the tip, so this adds no length; the lower edge then
            // walks back by the same steps on the other side of the midline.
            leaf.lineTo(tip);
            for (int k = 2 * lobes - 1; k >= 1; k -= 2)
                leaf.quadTo(edge(k, -1), edge(k - 1, -1));
            // Edge point k = 0 lies slightly off the base, so closing draws a short segment back
            // to the base.
            leaf.closeSubpath();
            QLinearGradient shade(base, tip);
            shade.setColorAt(0, light.darker(118));
            shade.setColorAt(1, light.lighter(112));
            painter.setPen(QPen(dark, 0.6));
            painter.setBrush(shade);
            painter.drawPath(leaf);
            painter.setPen(QPen(dark.lighter(115), 0.7, Qt::SolidLine, Qt::RoundCap));
            // The midrib stops at 85 percent, short of the narrowing tip.
            painter.drawLine(base, along(base, tip, 0.85));
        }
    }
    // The stem is drawn after all leaflets so its thick line covers their joined bases.
    painter.setPen(QPen(dark.darker(120), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);
}

// One kelp strand: a swaying stem with blades and gas bladders.
void drawKelp(QPainter& painter, double x, double height, double phase, QColor stemColour, QColor bladeColour)
{
    QPainterPath stem;
    // Roots sit at y = 122, below the 120-high canvas, so each strand grows up out of the bottom
    // edge with no visible end.
    const double bottom = 122;
    stem.moveTo(x, bottom);
    QPolygonF points;
    for (int i = 0; i <= 24; ++i) {
        const double s = i / 24.0;
        const double y = bottom - s * height;
        // Sway amplitude grows from 2 at the root to 9 at the top, and phase lets each strand bend
        // differently.
        const double sway = std::sin(phase + s * 5.0) * (2 + 7 * s);
        points << QPointF(x + sway, y);
    }
    // Starts at index 1: the path begins at (x, bottom) rather than points[0], so the foot stays
    // exactly at x whatever the sway.
    for (int i = 1; i < points.size(); ++i)
        stem.lineTo(points[i]);
    painter.setPen(QPen(stemColour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);

    // Blades grow at every third point, i = 3, 6 … 21, seven in all, alternating sides: odd i/3
    // goes right, even goes left.
    for (int i = 3; i < points.size() - 1; i += 3) {
        const QPointF at = points[i];
        const int side = (i / 3) % 2 ? 1 : -1;
        const double s = static_cast<double>(i) / points.size();
        const double length = 16 - 6 * s;
        // Points straight up (-π/2 with y down), turned 0.9 rad to the chosen side and tilted a
        // little more by the same sine that sways the stem there.
        const double angle = -pi / 2 + side * 0.9 + std::sin(phase + s * 5.0) * 0.25;
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF normal(-dir.y(), dir.x());
        // Bladder at the blade's foot.
        painter.setPen(QPen(stemColour.darker(130), 0.7));
        painter.setBrush(QColor(214, 176, 70));
        const QPointF bladder = at + dir * 2.5;
        painter.drawEllipse(bladder, 2.0, 2.0);
        // Wavy-edged blade.
        QPainterPath blade;
        // The blade starts 4 units out, beyond the bladder centred at 2.5, so the bladder sits at
        // its foot.
        const QPointF start = at + dir * 4.0;
        const QPointF end = start + dir * length;
        blade.moveTo(start);
        // Out along one side and back along the other with unequal control offsets, so the two
        // edges bulge differently into a wavy leaf.
        blade.cubicTo(start + dir * (length * 0.3) + normal * 4.5, end - dir * (length * 0.3) + normal * 3.5, end);
        blade.cubicTo(end - dir * (length * 0.35) - normal * 3.0, start + dir * (length * 0.3) - normal * 4.0, start);
        QLinearGradient shade(start, end);
        shade.setColorAt(0, bladeColour.darker(110));
        shade.setColorAt(1, bladeColour.lighter(125));
        painter.setPen(QPen(bladeColour.darker(150), 0.7));
        painter.setBrush(shade);
        painter.drawPath(blade);
        painter.setPen(QPen(bladeColour.darker(140), 0.5));
        painter.drawLine(start, along(start, end, 0.85));
    }
}

} // namespace

QImage fernLogo()
{
    QImage image = canvas(240, 120, QColor(14, 52, 30));
    QPainter painter(&image);
    smooth(painter);

    QLinearGradient backdrop(0, 0, 240, 120);
    backdrop.setColorAt(0, QColor(16, 70, 40));
    backdrop.setColorAt(1, QColor(6, 32, 20));
    painter.fillRect(QRectF(0, 0, 240, 120), backdrop);
    QRadialGradient halo(QPointF(52, 60), 70);
    halo.setColorAt(0, QColor(120, 200, 110, 90));
    halo.setColorAt(1, QColor(120, 200, 110, 0));
    painter.fillRect(QRectF(0, 0, 240, 120), halo);

    QPainterPath back;
    back.moveTo(30, 116);
    back.cubicTo(18, 80, 40, 30, 86, 14);
    drawFrond(painter, back, 17, QColor(28, 86, 40), QColor(80, 150, 66));
    QPainterPath front;
    front.moveTo(44, 118);
    front.cubicTo(46, 86, 66, 46, 98, 40);
    drawFrond(painter, front, 22, QColor(40, 110, 40), QColor(130, 200, 90));

    // Lettering.
    const QString title = QStringLiteral("FERN");
    const QFont titleFont = fitted(title, 54, true, 120);
    painter.setFont(titleFont);
    const QRectF titleBox(106, 14, 126, 58);
    painter.setPen(QColor(0, 0, 0, 120));
    // A dark copy two pixels down and right, drawn first, becomes the drop shadow.
    painter.drawText(titleBox.translated(2, 2), Qt::AlignCenter, title);
    QLinearGradient letters(0, titleBox.top() + 8, 0, titleBox.bottom() - 8);
    letters.setColorAt(0, QColor(235, 255, 220));
    letters.setColorAt(1, QColor(140, 220, 110));
    // Text is filled with the pen's brush, so a pen built from the gradient shades the letters
    // from pale at the top to green at the bottom.
    painter.setPen(QPen(QBrush(letters), 1));
    painter.drawText(titleBox, Qt::AlignCenter, title);

    painter.setPen(QPen(QColor(140, 220, 110), 1.2));
    painter.drawLine(QPointF(116, 74), QPointF(222, 74));
    const QString subtitle = QStringLiteral("MSX Frontend");
    centredText(painter, QRectF(106, 77, 126, 22), subtitle, fitted(subtitle, 17, true, 118), QColor(225, 245, 215),
                QColor(0, 0, 0, 140));
    return image;
}

QImage kelpLogo()
{
    QImage image = canvas(240, 120, QColor(4, 40, 64));
    QPainter painter(&image);
    smooth(painter);

    QLinearGradient sea(0, 0, 0, 120);
    sea.setColorAt(0, QColor(30, 130, 170));
    sea.setColorAt(0.55, QColor(10, 70, 110));
    sea.setColorAt(1, QColor(3, 28, 50));
    painter.fillRect(QRectF(0, 0, 240, 120), sea);

    // Light shafts from the surface.
    painter.setPen(Qt::NoPen);
    constexpr std::array<double, 4> shafts{30, 90, 150, 205};
    for (double x : shafts) {
        QLinearGradient ray(0, 0, 0, 110);
        ray.setColorAt(0, QColor(210, 240, 255, 70));
        ray.setColorAt(1, QColor(210, 240, 255, 0));
        painter.setBrush(ray);
        // Each shaft is 16 wide at the surface and 22 wide at y = 110, with its foot shifted 26
        // units left, so all shafts slant the same way.
        painter.drawPolygon(QPolygonF({QPointF(x, 0), QPointF(x + 16, 0), QPointF(x - 4, 110), QPointF(x - 26, 110)}));
    }

    // Sand.
    QPainterPath sand;
    sand.moveTo(0, 112);
    sand.cubicTo(60, 104, 150, 118, 240, 108);
    sand.lineTo(240, 120);
    sand.lineTo(0, 120);
    sand.closeSubpath();
    painter.setBrush(QColor(120, 104, 70));
    painter.drawPath(sand);

    // Strands behind and in front.
    drawKelp(painter, 22, 100, 0.0, QColor(60, 80, 30), QColor(96, 120, 40));
    drawKelp(painter, 44, 80, 1.7, QColor(70, 90, 30), QColor(120, 140, 44));
    drawKelp(painter, 214, 96, 2.6, QColor(60, 80, 30), QColor(96, 120, 40));
    drawKelp(painter, 196, 70, 4.1, QColor(70, 90, 30), QColor(128, 146, 46));

    // Bubbles at fixed places.
    constexpr std::array<std::array<double, 3>, 9> bubbles{{{70, 30, 2.2},
                                                            {74, 20, 1.6},
                                                            {68, 11, 1.2},
                                                            {176, 40, 2.4},
                                                            {180, 28, 1.7},
                                                            {175, 18, 1.3},
                                                            {178, 9, 1.0},
                                                            {120, 102, 1.5},
                                                            {124, 94, 1.1}}};
    // Each bubbles entry is x, y and radius; the faint fill under a brighter outline reads as a
    // transparent bubble.
    painter.setPen(QPen(QColor(220, 245, 255, 200), 0.8));
    painter.setBrush(QColor(220, 245, 255, 50));
    for (const auto& b : bubbles)
        painter.drawEllipse(QPointF(b[0], b[1]), b[2], b[2]);

    // Lettering.
    const QString title = QStringLiteral("Kelp");
    painter.setFont(fitted(title, 56, true, 118));
    const QRectF titleBox(60, 16, 120, 62);
    painter.setPen(QColor(0, 20, 30, 150));
    painter.drawText(titleBox.translated(2, 2), Qt::AlignCenter, title);
    QLinearGradient letters(0, titleBox.top() + 10, 0, titleBox.bottom() - 10);
    letters.setColorAt(0, QColor(250, 236, 170));
    letters.setColorAt(1, QColor(214, 170, 60));
    painter.setPen(QPen(QBrush(letters), 1));
    painter.drawText(titleBox, Qt::AlignCenter, title);
    const QString subtitle = QStringLiteral("software group");
    centredText(painter, QRectF(60, 76, 120, 18), subtitle, fitted(subtitle, 14, false, 110), QColor(220, 240, 250),
                QColor(0, 20, 30, 160));
    return image;
}

} // namespace fern::pictures

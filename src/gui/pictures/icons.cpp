/*
 * Draws the two 32x32 window icons on transparent canvases: a two-layer explosion burst with
 * sparks, and a tilted flying saucer with an exhaust flame and speed lines. Each function makes
 * its own canvas and painter and draws back to front, so later shapes cover earlier ones.
 */
#include "gui/pictures/drawing.h"
#include "gui/pictures/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace fern::pictures {

QImage boomIcon()
{
    QImage image = canvas(32, 32, Qt::transparent);
    QPainter painter(&image);
    smooth(painter);

    // A ragged burst: alternating long and short spikes with fixed irregularity.
    constexpr std::array<double, 14> outer{15.5, 13.0, 15.0, 12.5, 15.8, 13.5, 14.6,
                                           12.8, 15.6, 13.2, 15.0, 12.4, 15.4, 13.6};
    const QPointF centre(16, 16);
    // Builds a star with one long spike per entry of outer and one short vertex halfway to the
    // next spike, 28 vertices in all. Spike i points at turn + i·2π/14 and its inner point π/14
    // further on; with turn = -π/2 and y pointing down, spike 0 lands straight up at (16, 0.5).
    const auto burst = [&](double outerScale, double innerRadius, double turn) {
        QPolygonF shape;
        for (std::size_t i = 0; i < outer.size(); ++i) {
            const double a = turn + 2 * pi * static_cast<double>(i) / outer.size();
            const double b = a + pi / outer.size();
            shape << centre + QPointF(std::cos(a), std::sin(a)) * outer[i] * outerScale;
            shape << centre + QPointF(std::cos(b), std::sin(b)) * innerRadius;
        }
        return shape;
    };

    QRadialGradient fire(centre, 16);
    fire.setColorAt(0, QColor(255, 200, 40));
    fire.setColorAt(0.7, QColor(250, 110, 20));
    fire.setColorAt(1, QColor(210, 30, 20));
    painter.setPen(QPen(QColor(140, 10, 10), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(fire);
    painter.drawPolygon(burst(1.0, 8.5, -pi / 2));

    QRadialGradient heart(centre, 10);
    heart.setColorAt(0, QColor(255, 255, 235));
    heart.setColorAt(0.5, QColor(255, 240, 120));
    heart.setColorAt(1, QColor(255, 190, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(heart);
    // The inner layer reuses the same spike radii scaled to 0.62 and turned 0.2 rad, so its points
    // fall between the outer layer's instead of lining up with them.
    painter.drawPolygon(burst(0.62, 5.2, -pi / 2 + 0.2));

    // Flying sparks.
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QPointF(4, 5), 1.3, 1.3);
    painter.drawEllipse(QPointF(28, 27), 1.2, 1.2);
    painter.drawEllipse(QPointF(27, 4), 1.0, 1.0);
    return image;
}

QImage launcherIcon()
{
    QImage image = canvas(32, 32, Qt::transparent);
    QPainter painter(&image);
    smooth(painter);

    // Speed lines trailing behind.
    painter.setPen(QPen(QColor(90, 170, 255, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
    // These are drawn before the transform below, so they stay in plain icon coordinates at the
    // lower left.
    painter.drawLine(QPointF(1.5, 23), QPointF(7, 20.5));
    painter.drawLine(QPointF(1, 27.5), QPointF(9, 24));
    painter.drawLine(QPointF(4.5, 30.5), QPointF(11, 27.5));

    // Everything else climbs to the upper right.
    painter.translate(17, 16);
    // Every later shape uses a frame centred at (17, 16) and turned 22 degrees counter-clockwise
    // on screen, so the saucer parts can be written level around its own centre.
    painter.rotate(-22);

    // Exhaust flame under the saucer.
    QPainterPath flame;
    flame.moveTo(-4, 4);
    flame.cubicTo(-3, 9, -1, 11, 0, 14);
    flame.cubicTo(1, 11, 3, 9, 4, 4);
    flame.closeSubpath();
    QLinearGradient flameShade(0, 4, 0, 14);
    flameShade.setColorAt(0, QColor(255, 250, 200));
    flameShade.setColorAt(0.4, QColor(255, 190, 40));
    flameShade.setColorAt(1, QColor(240, 70, 20, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(flameShade);
    // The flame is drawn first so the hull, whose ellipse reaches y = 5.5, covers the flame's top
    // edge at y = 4.
    painter.drawPath(flame);

    // Glass dome.
    QRadialGradient glass(QPointF(-2, -6), 8);
    glass.setColorAt(0, QColor(230, 255, 255));
    glass.setColorAt(1, QColor(60, 180, 220));
    painter.setPen(QPen(QColor(20, 90, 130), 0.9));
    painter.setBrush(glass);
    // Qt takes chord angles in sixteenths of a degree, so 0 to 180*16 is the upper half of the
    // rectangle: a dome from y = -10 down to a flat edge at y = -2, which the hull drawn next
    // overlaps.
    painter.drawChord(QRectF(-7, -10, 14, 16), 0, 180 * 16);

    // Hull.
    QLinearGradient metal(0, -3, 0, 5);
    metal.setColorAt(0, QColor(240, 242, 248));
    metal.setColorAt(0.5, QColor(160, 166, 180));
    metal.setColorAt(1, QColor(80, 84, 98));
    painter.setPen(QPen(QColor(40, 42, 56), 1.0));
    painter.setBrush(metal);
    painter.drawEllipse(QRectF(-14.5, -3.5, 29, 9));

    // Lights along the rim.
    painter.setPen(Qt::NoPen);
    constexpr std::array<double, 5> lights{-9, -4.5, 0, 4.5, 9};
    for (std::size_t i = 0; i < lights.size(); ++i) {
        // Even indices are yellow and odd ones red, so the five lights alternate yellow, red,
        // yellow, red, yellow.
        painter.setBrush(i % 2 ? QColor(255, 80, 80) : QColor(255, 230, 60));
        painter.drawEllipse(QPointF(lights[i], 1.8), 1.3, 1.3);
    }
    return image;
}

} // namespace fern::pictures

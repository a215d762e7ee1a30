#include "gui/pictures/drawing.h"
#include "gui/pictures/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace fern::pictures {

namespace {

QPainterPath brainOutline()
{
    // A side view: a cloud of lobes over a small stem.
    QPainterPath lobes;
    lobes.setFillRule(Qt::WindingFill);
    lobes.addEllipse(QRectF(4, 8, 12, 12));
    lobes.addEllipse(QRectF(8, 4, 12, 12));
    lobes.addEllipse(QRectF(14, 5, 12, 11));
    lobes.addEllipse(QRectF(18, 10, 10, 11));
    lobes.addEllipse(QRectF(6, 13, 14, 10));
    lobes.addEllipse(QRectF(14, 15, 12, 9));
    return lobes.simplified();
}

void drawBrainFolds(QPainter& painter, QColor colour, double width)
{
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath folds;
    // The long groove between the hemisphere's front and back.
    folds.moveTo(15, 6.5);
    folds.cubicTo(13, 10, 17, 12, 15, 16);
    // Curls over the surface.
    folds.moveTo(7, 12);
    folds.cubicTo(9, 10, 11, 13, 12, 11);
    folds.moveTo(19, 9);
    folds.cubicTo(21, 8, 23, 11, 25, 10);
    folds.moveTo(8, 18);
    folds.cubicTo(10, 16, 12, 19, 14, 17);
    folds.moveTo(18, 15);
    folds.cubicTo(20, 13, 22, 17, 25, 15);
    // The lower lobe's edge.
    folds.moveTo(12, 21);
    folds.cubicTo(15, 19, 19, 21, 23, 19);
    painter.drawPath(folds);
}

} // namespace

QImage brainIcon(bool active)
{
    const QColor background(240, 240, 240);
    QImage image = canvas(32, 32, background);
    QPainter painter(&image);
    smooth(painter);

    if (active) {
        QRadialGradient glow(QPointF(16, 14), 16);
        glow.setColorAt(0, QColor(255, 250, 170, 255));
        glow.setColorAt(0.55, QColor(255, 215, 80, 200));
        glow.setColorAt(1, QColor(255, 200, 60, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(QRectF(0, -2, 32, 32));
        // Short rays around the glow.
        painter.setPen(QPen(QColor(240, 170, 20), 1.4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 8; ++i) {
            const double a = i * pi / 4 + pi / 8;
            const QPointF centre(16, 15);
            painter.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * 13.5,
                             centre + QPointF(std::cos(a), std::sin(a)) * 15.5);
        }
    }

    const QColor fill = active ? QColor(255, 120, 160) : QColor(178, 164, 170);
    const QColor edge = active ? QColor(170, 30, 80) : QColor(110, 98, 104);

    // Stem.
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill.darker(115));
    QPainterPath stem;
    stem.moveTo(17, 21);
    stem.cubicTo(18, 25, 18, 27, 20, 29);
    stem.lineTo(23, 28);
    stem.cubicTo(21, 26, 21, 24, 22, 21);
    stem.closeSubpath();
    painter.drawPath(stem);

    const QPainterPath outline = brainOutline();
    QLinearGradient shade(0, 4, 0, 24);
    shade.setColorAt(0, fill.lighter(active ? 120 : 112));
    shade.setColorAt(1, fill.darker(active ? 115 : 118));
    painter.setPen(QPen(edge, 1.2));
    painter.setBrush(shade);
    painter.drawPath(outline);
    painter.save();
    painter.setClipPath(outline);
    drawBrainFolds(painter, edge, 1.0);
    if (active) {
        painter.setPen(QPen(QColor(255, 230, 240), 1.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(8, 6, 10, 8), 60 * 16, 70 * 16);
    }
    painter.restore();

    if (!active) {
        // A small "z" for the resting state.
        painter.setPen(QPen(QColor(120, 120, 140), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(24, 1.5), QPointF(28, 1.5), QPointF(24, 5.5), QPointF(28, 5.5)}));
    }
    return image;
}

} // namespace fern::pictures

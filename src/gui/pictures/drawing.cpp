#include "gui/pictures/drawing.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPen>

#include <cmath>

namespace fern::pictures {

QImage canvas(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void smooth(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont font(double pixelSize, bool bold, const QString& family)
{
    QFont result(family);
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    result.setBold(bold);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

QFont fitted(const QString& text, double pixelSize, bool bold, double width)
{
    QFont result = font(pixelSize, bold);
    while (pixelSize > 6 && QFontMetricsF(result).horizontalAdvance(text) > width) {
        pixelSize -= 1;
        result = font(pixelSize, bold);
    }
    return result;
}

void centredText(QPainter& painter, const QRectF& box, const QString& text, const QFont& textFont, QColor colour,
                 QColor shadow)
{
    painter.setFont(textFont);
    if (shadow.isValid()) {
        painter.setPen(shadow);
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    }
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

void badge(QPainter& painter, const QRectF& box, const QString& text, QColor fill)
{
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, fill.lighter(135));
    shade.setColorAt(1, fill.darker(115));
    painter.setPen(QPen(fill.darker(170), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(box, 3, 3);
    centredText(painter, box.adjusted(0, -0.5, 0, -0.5), text, fitted(text, 10, true, box.width() - 4),
                Qt::white, fill.darker(220));
}

QPointF along(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

} // namespace fern::pictures

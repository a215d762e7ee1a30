/*
 * Draws the 72x72 placeholder for a game without a cover: a light gradient tile with a dashed
 * border, a grey cartridge shell with a label recess, placeholder text lines, grip ridges and
 * connector pins, and a caption across the bottom.
 */
#include "gui/pictures/drawing.h"
#include "gui/pictures/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace fern::pictures {

QImage noCover()
{
    QImage image = canvas(72, 72, QColor(232, 232, 236));
    QPainter painter(&image);
    smooth(painter);

    QLinearGradient backdrop(0, 0, 72, 72);
    backdrop.setColorAt(0, QColor(240, 240, 244));
    backdrop.setColorAt(1, QColor(206, 208, 216));
    painter.fillRect(QRectF(0, 0, 72, 72), backdrop);
    painter.setPen(QPen(QColor(170, 172, 182), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1.5, 1.5, 69, 69));

    // A cartridge silhouette: a shell with a notched top edge and a label recess.
    QPainterPath shell;
    // The outline runs clockwise from the top left; the top edge spans 18 to 54 while the body
    // spans 16 to 56, and short diagonals join the two at both upper corners.
    shell.moveTo(18, 8);
    shell.lineTo(54, 8);
    shell.lineTo(54, 14);
    shell.lineTo(56, 16);
    shell.lineTo(56, 52);
    shell.lineTo(16, 52);
    shell.lineTo(16, 16);
    shell.lineTo(18, 14);
    shell.closeSubpath();
    painter.setPen(QPen(QColor(110, 112, 122), 1.2));
    painter.setBrush(QColor(160, 162, 172));
    painter.drawPath(shell);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(188, 190, 198));
    painter.drawRoundedRect(QRectF(21, 18, 30, 22), 2, 2);
    painter.setPen(QPen(QColor(150, 152, 162), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Three lines of shrinking length stand in for label text.
    painter.drawLine(QPointF(25, 24), QPointF(47, 24));
    painter.drawLine(QPointF(25, 29), QPointF(43, 29));
    painter.drawLine(QPointF(25, 34), QPointF(39, 34));
    // Grip ridges and the connector edge.
    painter.setPen(QPen(QColor(130, 132, 142), 1));
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QPointF(24 + i * 7, 44), QPointF(24 + i * 7 + 3, 44));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 170, 80));
    // Nine pins 4 apart, from x = 19 to 53, along the shell's bottom edge at y = 52.
    for (int i = 0; i < 9; ++i)
        painter.drawRect(QRectF(19 + i * 4, 49, 2, 3));

    const QString caption = QStringLiteral("no cover");
    centredText(painter, QRectF(0, 54, 72, 16), caption, fitted(caption, 12, true, 66),
                QColor(90, 92, 104), QColor(255, 255, 255));
    return image;
}

} // namespace fern::pictures

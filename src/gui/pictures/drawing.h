#pragma once

// Drawing helpers the pictures share.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <numbers>

namespace fern::pictures {

inline constexpr double pi = std::numbers::pi;

/// A `width` x `height` picture filled with `fill`.
QImage canvas(int width, int height, QColor fill);
/// Turns on antialiasing of shapes, text and scaled pictures.
void smooth(QPainter& painter);
/// An unhinted font of `pixelSize` pixels.
QFont font(double pixelSize, bool bold, const QString& family = QStringLiteral("DejaVu Sans"));
/// The largest font up to `pixelSize` whose rendering of `text` is at most `width` wide.
QFont fitted(const QString& text, double pixelSize, bool bold, double width);
/// Text centred in `box`, with a one-pixel shadow below right when `shadow` is valid.
void centredText(QPainter& painter, const QRectF& box, const QString& text, const QFont& textFont, QColor colour,
                 QColor shadow = QColor());
/// A small rounded label with bold white text, as on a machine's name plate.
void badge(QPainter& painter, const QRectF& box, const QString& text, QColor fill);
/// A point on the line from `a` to `b` at fraction `t`.
QPointF along(QPointF a, QPointF b, double t);

} // namespace fern::pictures

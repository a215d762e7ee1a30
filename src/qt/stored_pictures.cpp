#include "qt/stored_pictures.h"

#include "gui/pictures/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace fern::stored {

namespace {

/// A transparent picture with an antialiasing painter on it.
struct Canvas {
    Canvas(int width, int height) : pixmap(width, height)
    {
        pixmap.fill(Qt::transparent);
        painter.begin(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    QPixmap done()
    {
        painter.end();
        return pixmap;
    }
    QPixmap pixmap;
    QPainter painter;
};

} // namespace

QPixmap buttonColumn(int width, int height)
{
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(0x10, 0x20, 0x60));
    gradient.setColorAt(1, QColor(0x60, 0x90, 0xd0));
    p.fillRect(pixmap.rect(), gradient);
    p.setPen(QColor(255, 255, 255, 40));
    for (int y = 0; y < height; y += 6)
        p.drawLine(0, y, width, y);
    return pixmap;
}

QPixmap brain()
{
    // The same drawing as the application directory's brain.bmp.
    return QPixmap::fromImage(pictures::brainIcon(false));
}

QPixmap logo()
{
    return QPixmap::fromImage(pictures::fernLogo());
}

QPixmap moveDown()
{
    Canvas canvas(12, 24);
    QPainter& p = canvas.painter;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.drawRect(QRectF(4, 2, 4, 12));
    p.drawPolygon(QPolygonF{QPointF(0, 13), QPointF(12, 13), QPointF(6, 22)});
    return canvas.done();
}

namespace {
/// A small cartridge or chip badge with a caption.
QPixmap badge(const QColor& body, const QColor& text, const QString& caption, bool chip)
{
    Canvas canvas(54, 30);
    QPainter& p = canvas.painter;
    if (chip) {
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
        for (int x = 8; x <= 44; x += 6) {
            p.drawLine(x, 1, x, 5);
            p.drawLine(x, 25, x, 29);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRoundedRect(QRectF(4, 5, 46, 20), 2, 2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRoundedRect(QRectF(2, 2, 50, 26), 3, 3);
        p.setBrush(QColor(0xd0, 0xa0, 0x20));
        p.drawRect(QRectF(8, 24, 38, 4));
    }
    QFont font("Sans");
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(2, 4, 50, 20), Qt::AlignCenter, caption);
    return canvas.done();
}
} // namespace

QPixmap fmPac()
{
    return badge(QColor(0x20, 0x20, 0x20), QColor(0xff, 0xd0, 0x40), "FM-PAC", false);
}

QPixmap scc()
{
    return badge(QColor(0x30, 0x30, 0x38), QColor(0xe0, 0xe0, 0xe0), "SCC", true);
}

QPixmap folder(bool opened)
{
    Canvas canvas(16, 16);
    QPainter& p = canvas.painter;
    p.setPen(QColor(0x80, 0x60, 0x10));
    p.setBrush(QColor(0xe8, 0xc0, 0x50));
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    if (opened) {
        p.setBrush(QColor(0xf8, 0xe0, 0x90));
        p.drawPolygon(QPolygonF{QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
    }
    return canvas.done();
}

QPixmap drive()
{
    Canvas canvas(16, 16);
    QPainter& p = canvas.painter;
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xc8, 0xc8, 0xc8));
    p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0xc0, 0x20));
    p.drawRect(QRectF(11, 9, 2, 1.5));
    return canvas.done();
}

QPixmap aeroplane()
{
    Canvas canvas(32, 32);
    QPainter& p = canvas.painter;
    p.setPen(QPen(QColor(0x30, 0x30, 0x40), 1));
    p.setBrush(QColor(0xd0, 0x20, 0x20));
    // Fuselage heading right, wings across its middle, a tail fin at the back.
    p.drawRoundedRect(QRectF(3, 14, 26, 5), 2.5, 2.5);
    p.setBrush(QColor(0xe8, 0xe8, 0xf0));
    p.drawPolygon(QPolygonF({QPointF(13, 16), QPointF(19, 16), QPointF(14, 4), QPointF(11, 4)}));
    p.drawPolygon(QPolygonF({QPointF(13, 17), QPointF(19, 17), QPointF(14, 29), QPointF(11, 29)}));
    p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(8, 15), QPointF(4, 8), QPointF(2, 8)}));
    p.setBrush(QColor(0x60, 0xa0, 0xe0));
    p.drawEllipse(QRectF(22, 14.5, 4, 3));
    return canvas.done();
}

QPixmap saucer()
{
    Canvas canvas(32, 32);
    QPainter& p = canvas.painter;
    QRadialGradient dome(QPointF(14, 9), 9);
    dome.setColorAt(0, QColor(0xc0, 0xff, 0xc0));
    dome.setColorAt(1, QColor(0x10, 0x90, 0x20));
    p.setPen(QPen(QColor(0x08, 0x50, 0x10), 1));
    p.setBrush(dome);
    p.drawChord(QRectF(8, 5, 16, 18), 0, 180 * 16);
    QLinearGradient hull(0, 12, 0, 22);
    hull.setColorAt(0, QColor(0xff, 0x70, 0x60));
    hull.setColorAt(1, QColor(0x90, 0x10, 0x10));
    p.setPen(QPen(QColor(0x50, 0x08, 0x08), 1));
    p.setBrush(hull);
    p.drawEllipse(QRectF(1.5, 12.5, 29, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x40));
    for (double x : {7.0, 12.0, 16.0, 20.0, 25.0})
        p.drawEllipse(QPointF(x, 17.5), 1.2, 1.2);
    return canvas.done();
}

QPixmap shot()
{
    Canvas canvas(16, 16);
    QPainter& p = canvas.painter;
    // A flame trailing left behind a bright head.
    QLinearGradient flame(0, 0, 16, 0);
    flame.setColorAt(0, QColor(0xd0, 0x10, 0x10, 0));
    flame.setColorAt(0.5, QColor(0xe0, 0x20, 0x10));
    flame.setColorAt(1, QColor(0xff, 0xe0, 0x30));
    p.setPen(Qt::NoPen);
    p.setBrush(flame);
    p.drawPolygon(QPolygonF({QPointF(0, 8), QPointF(9, 4), QPointF(15, 8), QPointF(9, 12)}));
    p.setBrush(QColor(0xff, 0xf8, 0xa0));
    p.drawEllipse(QPointF(11.5, 8), 2.5, 2);
    return canvas.done();
}

QPixmap windowIcon()
{
    Canvas canvas(32, 32);
    QPainter& p = canvas.painter;
    p.setBrush(QColor(0x20, 0x30, 0x70));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 5, 30, 22), 4, 4);
    p.setRenderHint(QPainter::Antialiasing, false);
    // "MSX" in a 5-by-7 block font: a font engine of its own would cost the start-up more than
    // the whole rest of the icon.
    static constexpr const char* glyphs[7] = {
        "X...X.XXXX.X...X",
        "XX.XX.X....X...X",
        "X.X.X.X.....X.X.",
        "X...X..XX....X..",
        "X...X....X..X.X.",
        "X...X....X.X...X",
        "X...X.XXX..X...X",
    };
    for (int row = 0; row < 7; ++row)
        for (int column = 0; glyphs[row][column]; ++column)
            if (glyphs[row][column] == 'X')
                p.fillRect(QRect(4 + column * 3 / 2, 9 + row * 2, 2, 2), Qt::white);
    return canvas.done();
}

} // namespace fern::stored

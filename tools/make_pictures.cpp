// Draws the application directory's pictures into the folder given on the command line: the
// machine pictures msx1.bmp, msx2.bmp and msx2plus.bmp (112x72), the Brain's state icons brain.bmp
// and brainactive.bmp (32x32), the missing-cover placeholder none.bmp (72x72), the about box logos
// fernlogo.bmp and kelp.bmp (240x120) and the window icons boom.ico and launcher.ico (32x32).
// Everything is drawn by code and comes out the same on every run.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace {

constexpr double pi = std::numbers::pi;

// ---------------------------------------------------------------------------------------------
// Shared helpers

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

QFont font(double pixelSize, bool bold, const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont result(family);
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    result.setBold(bold);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

// The largest font up to `pixelSize` whose rendering of `text` is at most `width` wide.
QFont fitted(const QString& text, double pixelSize, bool bold, double width)
{
    QFont result = font(pixelSize, bold);
    while (pixelSize > 6 && QFontMetricsF(result).horizontalAdvance(text) > width) {
        pixelSize -= 1;
        result = font(pixelSize, bold);
    }
    return result;
}

// Text centred in `box`, with a one-pixel shadow below right when `shadow` is valid.
void centredText(QPainter& painter, const QRectF& box, const QString& text, const QFont& textFont, QColor colour,
                 QColor shadow = QColor())
{
    painter.setFont(textFont);
    if (shadow.isValid()) {
        painter.setPen(shadow);
        painter.drawText(box.translated(1, 1), Qt::AlignCenter, text);
    }
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, text);
}

// A small rounded label with bold white text, as on a machine's name plate.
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

// A point on the line from `a` to `b` at fraction `t`.
QPointF along(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

bool save(const QImage& image, const QDir& folder, const char* name, const char* format)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    const QImage output = image.convertToFormat(QString::fromLatin1(format) == QLatin1String("ICO")
                                                    ? QImage::Format_ARGB32
                                                    : QImage::Format_RGB32);
    if (!output.save(path, format)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Machine pictures

struct MachineLook {
    QString name;
    QColor backdropTop;
    QColor backdropBottom;
    QColor deckBack;      // top surface, at the back
    QColor deckFront;     // top surface, at the front
    QColor front;         // front face
    QColor key;
    QColor functionKey;
    QColor accent;        // stripe along the front face
    QColor badge;
    QColor cartridge;
    int cartridges;       // cartridges sticking out of the top slots
    bool diskDrive;       // a floppy drive in the front face
    bool twoTone;         // the back third of the deck in a different colour
    QColor deckRear;      // that back part's colour
};

void drawMachine(QPainter& painter, const MachineLook& look)
{
    // Backdrop and floor shadow.
    QLinearGradient sky(0, 0, 0, 72);
    sky.setColorAt(0, look.backdropTop);
    sky.setColorAt(1, look.backdropBottom);
    painter.fillRect(QRectF(0, 0, 112, 72), sky);
    QRadialGradient floorShadow(QPointF(56, 64), 56);
    floorShadow.setColorAt(0, QColor(0, 0, 0, 90));
    floorShadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(floorShadow);
    painter.drawEllipse(QRectF(2, 58, 108, 12));

    // The body seen from the front and a little above: a trapezoid deck over a front face.
    const QPointF backLeft(14, 27), backRight(98, 27), frontLeft(5, 53), frontRight(107, 53);
    const double frontBottom = 63;

    // Cartridges in the top slots, drawn first so the deck hides their lower end.
    for (int i = 0; i < look.cartridges; ++i) {
        const double x = 60 + i * 20;
        const QRectF cart(x, 14 + i, 16, 16);
        painter.setPen(QPen(look.cartridge.darker(180), 0.8));
        painter.setBrush(look.cartridge);
        painter.drawRoundedRect(cart, 1.5, 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 245, 230));
        painter.drawRect(QRectF(x + 2.5, 15.5 + i, 11, 6));
        painter.setBrush(look.cartridge.lighter(140));
        painter.drawRect(QRectF(x + 4, 17 + i, 8, 1.2));
        painter.drawRect(QRectF(x + 4, 19 + i, 5, 1.2));
    }

    // Front face.
    QLinearGradient faceShade(0, 53, 0, frontBottom);
    faceShade.setColorAt(0, look.front.lighter(120));
    faceShade.setColorAt(1, look.front.darker(130));
    painter.setPen(QPen(look.front.darker(200), 0.8));
    painter.setBrush(faceShade);
    painter.drawRoundedRect(QRectF(frontLeft.x(), 52, frontRight.x() - frontLeft.x(), frontBottom - 52), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.accent);
    painter.drawRect(QRectF(frontLeft.x() + 3, 56.5, 26, 1.5));
    if (look.diskDrive) {
        painter.setBrush(look.front.darker(170));
        painter.drawRoundedRect(QRectF(72, 55.5, 30, 4), 1, 1);
        painter.setBrush(look.front.lighter(170));
        painter.drawRect(QRectF(96, 56.5, 4, 2));
        painter.setBrush(QColor(60, 230, 90));
        painter.drawEllipse(QRectF(66, 56.5, 2.2, 2.2));
    } else {
        painter.setBrush(QColor(230, 60, 50));
        painter.drawEllipse(QRectF(96, 56.5, 2.2, 2.2));
    }

    // Deck.
    QPolygonF deck({backLeft, backRight, frontRight, frontLeft});
    QLinearGradient deckShade(0, backLeft.y(), 0, frontLeft.y());
    deckShade.setColorAt(0, look.deckBack);
    deckShade.setColorAt(1, look.deckFront);
    painter.setPen(QPen(look.front.darker(200), 0.8));
    painter.setBrush(deckShade);
    painter.drawPolygon(deck);
    if (look.twoTone) {
        const double t = 0.26;
        QPolygonF rear({backLeft, backRight, along(backRight, frontRight, t), along(backLeft, frontLeft, t)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.deckRear);
        painter.drawPolygon(rear);
        painter.setPen(QPen(look.deckRear.darker(150), 0.6));
        painter.drawLine(along(backLeft, frontLeft, t), along(backRight, frontRight, t));
    }
    // Slot openings along the back edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 20));
    for (int i = 0; i < look.cartridges; ++i)
        painter.drawRect(QRectF(59 + i * 20, 28 + i * 0.4, 18, 1.6));

    // Keys: a row of function keys, four rows of ordinary keys and a space bar, narrowing toward
    // the back like the deck.
    const auto rowEdges = [&](double t) {
        return std::pair{along(backLeft, frontLeft, t), along(backRight, frontRight, t)};
    };
    const auto key = [&](double t0, double t1, double u0, double u1, QColor colour) {
        const auto [l0, r0] = rowEdges(t0);
        const auto [l1, r1] = rowEdges(t1);
        QPolygonF cap({along(l0, r0, u0), along(l0, r0, u1), along(l1, r1, u1), along(l1, r1, u0)});
        painter.setPen(QPen(colour.darker(190), 0.5));
        painter.setBrush(colour);
        painter.drawPolygon(cap);
    };
    const double top = look.twoTone ? 0.33 : 0.12;
    const double rowHeight = (0.93 - top) / 6.0;
    // Function keys at the left, cursor cluster hint at the right.
    for (int i = 0; i < 5; ++i) {
        const double u0 = 0.06 + i * 0.075;
        key(top, top + rowHeight * 0.75, u0, u0 + 0.065, look.functionKey);
    }
    for (int i = 0; i < 4; ++i) {
        const double u0 = 0.5 + i * 0.06;
        key(top, top + rowHeight * 0.75, u0, u0 + 0.05, look.key);
    }
    for (int row = 0; row < 4; ++row) {
        const double t0 = top + rowHeight * (row + 1.1);
        const double t1 = t0 + rowHeight * 0.8;
        const double shift = 0.015 * row;
        const int count = 13;
        const double width = 0.72 / count;
        for (int i = 0; i < count; ++i) {
            const double u0 = 0.06 + shift + i * width;
            key(t0, t1, u0, u0 + width * 0.82, look.key);
        }
        // The cursor keys in a small cross at the right.
        if (row >= 1) {
            const bool middle = row == 2;
            for (int i = middle ? -1 : 0; i <= (middle ? 1 : 0); ++i) {
                const double u0 = 0.895 + i * 0.045;
                key(t0, t1, u0, u0 + 0.038, look.functionKey);
            }
        }
    }
    {
        const double t0 = top + rowHeight * 5.1;
        key(t0, t0 + rowHeight * 0.8, 0.22, 0.66, look.key);
        key(t0, t0 + rowHeight * 0.8, 0.1, 0.2, look.key);
        key(t0, t0 + rowHeight * 0.8, 0.68, 0.78, look.key);
    }

    badge(painter, QRectF(4, 4, look.name.size() > 4 ? 40 : 34, 14), look.name, look.badge);
}

QImage machinePicture(const MachineLook& look)
{
    QImage image = canvas(112, 72, look.backdropBottom);
    QPainter painter(&image);
    smooth(painter);
    drawMachine(painter, look);
    return image;
}

MachineLook msx1Look()
{
    MachineLook look;
    look.name = QStringLiteral("MSX1");
    look.backdropTop = QColor(226, 232, 240);
    look.backdropBottom = QColor(182, 194, 208);
    look.deckBack = QColor(58, 58, 62);
    look.deckFront = QColor(34, 34, 38);
    look.front = QColor(26, 26, 30);
    look.key = QColor(70, 70, 76);
    look.functionKey = QColor(150, 150, 158);
    look.accent = QColor(200, 40, 40);
    look.badge = QColor(40, 40, 46);
    look.cartridge = QColor(70, 70, 74);
    look.cartridges = 1;
    look.diskDrive = false;
    look.twoTone = false;
    return look;
}

MachineLook msx2Look()
{
    MachineLook look;
    look.name = QStringLiteral("MSX2");
    look.backdropTop = QColor(222, 234, 246);
    look.backdropBottom = QColor(168, 190, 214);
    look.deckBack = QColor(205, 208, 214);
    look.deckFront = QColor(172, 176, 184);
    look.front = QColor(44, 46, 54);
    look.key = QColor(52, 54, 62);
    look.functionKey = QColor(40, 90, 170);
    look.accent = QColor(60, 130, 220);
    look.badge = QColor(30, 90, 180);
    look.cartridge = QColor(40, 60, 110);
    look.cartridges = 1;
    look.diskDrive = true;
    look.twoTone = true;
    look.deckRear = QColor(58, 60, 70);
    return look;
}

MachineLook msx2PlusLook()
{
    MachineLook look;
    look.name = QStringLiteral("MSX2+");
    look.backdropTop = QColor(246, 236, 224);
    look.backdropBottom = QColor(214, 190, 168);
    look.deckBack = QColor(246, 244, 236);
    look.deckFront = QColor(222, 218, 206);
    look.front = QColor(150, 30, 36);
    look.key = QColor(64, 62, 66);
    look.functionKey = QColor(200, 60, 60);
    look.accent = QColor(250, 200, 60);
    look.badge = QColor(190, 40, 40);
    look.cartridge = QColor(210, 150, 40);
    look.cartridges = 2;
    look.diskDrive = true;
    look.twoTone = true;
    look.deckRear = QColor(180, 36, 42);
    return look;
}

// ---------------------------------------------------------------------------------------------
// The Brain's state icons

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

// ---------------------------------------------------------------------------------------------
// Missing cover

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
    painter.drawLine(QPointF(25, 24), QPointF(47, 24));
    painter.drawLine(QPointF(25, 29), QPointF(43, 29));
    painter.drawLine(QPointF(25, 34), QPointF(39, 34));
    // Grip ridges and the connector edge.
    painter.setPen(QPen(QColor(130, 132, 142), 1));
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QPointF(24 + i * 7, 44), QPointF(24 + i * 7 + 3, 44));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 170, 80));
    for (int i = 0; i < 9; ++i)
        painter.drawRect(QRectF(19 + i * 4, 49, 2, 3));

    const QString caption = QStringLiteral("no cover");
    centredText(painter, QRectF(0, 54, 72, 16), caption, fitted(caption, 12, true, 66),
                QColor(90, 92, 104), QColor(255, 255, 255));
    return image;
}

// ---------------------------------------------------------------------------------------------
// Logos

// One fern frond: a curved stem with pairs of tapering leaflets (pinnae) whose edges are scalloped
// into small lobes.
void drawFrond(QPainter& painter, const QPainterPath& stem, double maxLeaflet, QColor dark, QColor light)
{
    const int pairs = 15;
    for (int i = 0; i < pairs; ++i) {
        const double t = 0.05 + 0.9 * i / (pairs - 1);
        const QPointF base = stem.pointAtPercent(t);
        // Qt measures angles counter-clockwise with y up; turn into screen radians.
        const double heading = -stem.angleAtPercent(t) * pi / 180.0;
        const double length = maxLeaflet * std::pow(1.0 - t, 0.7) + 2.5;
        const double width = std::max(1.6, length * 0.24);
        for (int side = -1; side <= 1; side += 2) {
            const double angle = heading + side * 1.0;
            const QPointF dir(std::cos(angle), std::sin(angle));
            const QPointF normal(-dir.y(), dir.x());
            const QPointF tip = base + dir * length;
            // Half-width along the leaflet: full near the stem, narrowing to the tip, with a
            // bump for every lobe.
            const int lobes = std::max(2, static_cast<int>(length / 3.0));
            const auto edge = [&](int k, double sign) {
                const double s = static_cast<double>(k) / (2 * lobes);
                const double taper = std::sin(pi * std::min(1.0, 0.15 + s * 0.95)) * (1.0 - 0.55 * s);
                const double bump = k % 2 ? 1.0 : 0.62;
                return along(base, tip, s) + normal * (sign * width * taper * bump);
            };
            QPainterPath leaf;
            leaf.moveTo(base);
            for (int k = 1; k < 2 * lobes; k += 2)
                leaf.quadTo(edge(k, 1), edge(k + 1, 1));
            leaf.lineTo(tip);
            for (int k = 2 * lobes - 1; k >= 1; k -= 2)
                leaf.quadTo(edge(k, -1), edge(k - 1, -1));
            leaf.closeSubpath();
            QLinearGradient shade(base, tip);
            shade.setColorAt(0, light.darker(118));
            shade.setColorAt(1, light.lighter(112));
            painter.setPen(QPen(dark, 0.6));
            painter.setBrush(shade);
            painter.drawPath(leaf);
            painter.setPen(QPen(dark.lighter(115), 0.7, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(base, along(base, tip, 0.85));
        }
    }
    painter.setPen(QPen(dark.darker(120), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);
}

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
    painter.drawText(titleBox.translated(2, 2), Qt::AlignCenter, title);
    QLinearGradient letters(0, titleBox.top() + 8, 0, titleBox.bottom() - 8);
    letters.setColorAt(0, QColor(235, 255, 220));
    letters.setColorAt(1, QColor(140, 220, 110));
    painter.setPen(QPen(QBrush(letters), 1));
    painter.drawText(titleBox, Qt::AlignCenter, title);

    painter.setPen(QPen(QColor(140, 220, 110), 1.2));
    painter.drawLine(QPointF(116, 74), QPointF(222, 74));
    const QString subtitle = QStringLiteral("MSX Frontend");
    centredText(painter, QRectF(106, 77, 126, 22), subtitle, fitted(subtitle, 17, true, 118), QColor(225, 245, 215),
                QColor(0, 0, 0, 140));
    return image;
}

// One kelp strand: a swaying stem with blades and gas bladders.
void drawKelp(QPainter& painter, double x, double height, double phase, QColor stemColour, QColor bladeColour)
{
    QPainterPath stem;
    const double bottom = 122;
    stem.moveTo(x, bottom);
    QPolygonF points;
    for (int i = 0; i <= 24; ++i) {
        const double s = i / 24.0;
        const double y = bottom - s * height;
        const double sway = std::sin(phase + s * 5.0) * (2 + 7 * s);
        points << QPointF(x + sway, y);
    }
    for (int i = 1; i < points.size(); ++i)
        stem.lineTo(points[i]);
    painter.setPen(QPen(stemColour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(stem);

    for (int i = 3; i < points.size() - 1; i += 3) {
        const QPointF at = points[i];
        const int side = (i / 3) % 2 ? 1 : -1;
        const double s = static_cast<double>(i) / points.size();
        const double length = 16 - 6 * s;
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
        const QPointF start = at + dir * 4.0;
        const QPointF end = start + dir * length;
        blade.moveTo(start);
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

// ---------------------------------------------------------------------------------------------
// Window icons

QImage boomIcon()
{
    QImage image = canvas(32, 32, Qt::transparent);
    QPainter painter(&image);
    smooth(painter);

    // A ragged burst: alternating long and short spikes with fixed irregularity.
    constexpr std::array<double, 14> outer{15.5, 13.0, 15.0, 12.5, 15.8, 13.5, 14.6,
                                           12.8, 15.6, 13.2, 15.0, 12.4, 15.4, 13.6};
    const QPointF centre(16, 16);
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
    painter.drawLine(QPointF(1.5, 23), QPointF(7, 20.5));
    painter.drawLine(QPointF(1, 27.5), QPointF(9, 24));
    painter.drawLine(QPointF(4.5, 30.5), QPointF(11, 27.5));

    // Everything else climbs to the upper right.
    painter.translate(17, 16);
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
    painter.drawPath(flame);

    // Glass dome.
    QRadialGradient glass(QPointF(-2, -6), 8);
    glass.setColorAt(0, QColor(230, 255, 255));
    glass.setColorAt(1, QColor(60, 180, 220));
    painter.setPen(QPen(QColor(20, 90, 130), 0.9));
    painter.setBrush(glass);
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
        painter.setBrush(i % 2 ? QColor(255, 80, 80) : QColor(255, 230, 60));
        painter.drawEllipse(QPointF(lights[i], 1.8), 1.3, 1.3);
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    // Fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }

    bool ok = true;
    ok = save(machinePicture(msx1Look()), folder, "msx1.bmp", "BMP") && ok;
    ok = save(machinePicture(msx2Look()), folder, "msx2.bmp", "BMP") && ok;
    ok = save(machinePicture(msx2PlusLook()), folder, "msx2plus.bmp", "BMP") && ok;
    ok = save(brainIcon(false), folder, "brain.bmp", "BMP") && ok;
    ok = save(brainIcon(true), folder, "brainactive.bmp", "BMP") && ok;
    ok = save(noCover(), folder, "none.bmp", "BMP") && ok;
    ok = save(fernLogo(), folder, "fernlogo.bmp", "BMP") && ok;
    ok = save(kelpLogo(), folder, "kelp.bmp", "BMP") && ok;
    ok = save(boomIcon(), folder, "boom.ico", "ICO") && ok;
    ok = save(launcherIcon(), folder, "launcher.ico", "ICO") && ok;
    return ok ? 0 : 1;
}

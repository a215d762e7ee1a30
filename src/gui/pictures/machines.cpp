/*
 * Draws the three 112x72 machine pictures from one routine. Each public function builds a
 * MachineLook with its palette and options and hands it to machinePicture, which makes the canvas
 * and painter and calls drawMachine. drawMachine paints back to front: backdrop and floor shadow,
 * cartridges, front face, the trapezoid deck that hides the cartridges' lower ends, slot openings,
 * keys mapped into the deck's perspective, and the name badge.
 */
#include "gui/pictures/drawing.h"
#include "gui/pictures/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>

#include <utility>

namespace fern::pictures {

namespace {

// The colours and options that tell one machine picture from another; deckRear is read only when
// twoTone is set, so looks without a two-tone deck leave it unset.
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
        // Cartridges stand 20 apart from x = 60, each one unit lower than the last; with top 14 +
        // i and height 16 their lower edge at 30 + i falls below the deck's back edge at y = 27,
        // and the deck hides that part.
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
    // The face starts at y = 52, one unit above the deck's front edge at 53, so the deck drawn
    // later overlaps the seam and leaves no gap.
    painter.drawRoundedRect(QRectF(frontLeft.x(), 52, frontRight.x() - frontLeft.x(), frontBottom - 52), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.accent);
    painter.drawRect(QRectF(frontLeft.x() + 3, 56.5, 26, 1.5));
    // With a disk drive the face gets a slot and an eject button at the right and a green light at
    // x = 66; without one, a red light sits at x = 96 where the drive would be.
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
        // The rear band covers the first 26 percent of the deck's depth, measured along both
        // slanted sides.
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
    // Maps a key given in deck units, depth t0 to t1 and across u0 to u1, into the trapezoid by
    // interpolating along both row edges, so keys narrow and shift toward the back as the deck
    // does.
    const auto key = [&](double t0, double t1, double u0, double u1, QColor colour) {
        const auto [l0, r0] = rowEdges(t0);
        const auto [l1, r1] = rowEdges(t1);
        QPolygonF cap({along(l0, r0, u0), along(l0, r0, u1), along(l1, r1, u1), along(l1, r1, u0)});
        painter.setPen(QPen(colour.darker(190), 0.5));
        painter.setBrush(colour);
        painter.drawPolygon(cap);
    };
    // Two-tone decks start the keys at 0.33, just in front of the rear band's edge at 0.26;
    // otherwise they start at 0.12.
    const double top = look.twoTone ? 0.33 : 0.12;
    // Splits the depth up to 0.93 into six row slots: function row, four key rows and the space
    // row. With top 0.12 each slot is 0.135, with top 0.33 it is 0.1.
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
        // Key rows start 1.1 slots down, leaving a gap after the function row, and each is 0.8 of
        // a slot deep.
        const double t0 = top + rowHeight * (row + 1.1);
        const double t1 = t0 + rowHeight * 0.8;
        // Each row shifts right by 0.015 to stagger like a keyboard; 13 keys of 0.72/13 ≈ 0.055 at
        // 82 percent width put the last key of row 3 ending near u = 0.815, left of the cursor
        // keys.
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
            // Rows 1 and 3 get one key at u = 0.895; row 2 gets three, at 0.85, 0.895 and 0.94,
            // forming the cross.
            for (int i = middle ? -1 : 0; i <= (middle ? 1 : 0); ++i) {
                const double u0 = 0.895 + i * 0.045;
                key(t0, t1, u0, u0 + 0.038, look.functionKey);
            }
        }
    }
    {
        // The sixth slot: a space bar from 0.22 to 0.66 with one key on either side.
        const double t0 = top + rowHeight * 5.1;
        key(t0, t0 + rowHeight * 0.8, 0.22, 0.66, look.key);
        key(t0, t0 + rowHeight * 0.8, 0.1, 0.2, look.key);
        key(t0, t0 + rowHeight * 0.8, 0.68, 0.78, look.key);
    }

    // Names over four characters, such as MSX2+, get a 40-wide badge instead of 34 so the text
    // fits.
    badge(painter, QRectF(4, 4, look.name.size() > 4 ? 40 : 34, 14), look.name, look.badge);
}

QImage machinePicture(const MachineLook& look)
{
    // drawMachine paints the whole 112x72 area with its backdrop gradient first, so this fill only
    // shows where that gradient does not reach.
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

} // namespace

QImage msx1Picture()
{
    return machinePicture(msx1Look());
}

QImage msx2Picture()
{
    return machinePicture(msx2Look());
}

QImage msx2PlusPicture()
{
    return machinePicture(msx2PlusLook());
}

} // namespace fern::pictures

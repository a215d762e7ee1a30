// The space game's view, offscreen: keys and the timer drive reach the game, and the view draws
// what the game did at most 60 times a second and nothing while hidden.

#include "app/event_pump.h"
#include "fakes.h"
#include "qt/space_view.h"
#include "windows/space_game.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <memory>

namespace fern::test {
namespace {

class SpaceWiring : public ::testing::Test {
protected:
    SpaceWiring()
    {
        space.FormCreate(SpaceFiles{AppPaths("/app/"), files, pictures});
        // The pump drives the game's clock for the Space window; the timer steps in the tests come
        // from here.
        pump.drive(space.clock, space.Space);
        // As in the program, the view is made when the window is first shown.
        space.Space.show();
        view = std::make_unique<SpaceView>(space, gate);
        QApplication::processEvents();
        field = view->findChild<QWidget*>("Panel1");
        // The filter counts Panel1's paint events, which the frame-rate tests check.
        field->installEventFilter(&paints);
    }

    // processEvents waits at most 5 ms per call, so timers keep firing until the time is up.
    void pumpFor(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::pair<int, int> ufo() const { return {space.ufo.left(), space.ufo.top()}; }

    struct PaintCount : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The filter returns false, so each paint still reaches the widget and is only
            // counted.
            count += event->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    } paints;
    FakeFileSystem files;
    FakePictures pictures;
    FakeDialogs dialogs;
    EventGate gate{dialogs};
    EventPump pump{gate};
    TSpace space{7};
    std::unique_ptr<SpaceView> view;
    QWidget* field = nullptr;
};

TEST_F(SpaceWiring, KeypadDigitsSpaceAndEscapeReachTheGameAndOtherKeysDoNot)
{
    struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; int left; };
    // Only keypad digits move the craft, 5 pixels a key: keypad 6 goes from 104 to 109 and keypad
    // 4 to 99, while a plain 6 and a keypad Right leave it at 104.
    for (const Case c : {Case{Qt::Key_6, Qt::KeypadModifier, 109}, Case{Qt::Key_6, Qt::NoModifier, 104},
                         Case{Qt::Key_Right, Qt::KeypadModifier, 104}, Case{Qt::Key_4, Qt::KeypadModifier, 99}}) {
        // The craft is put back each case, so every case starts from 104.
        space.craft.moveTo(104, 136);
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(space.craft.left(), c.left) << c.key << " " << c.modifiers;
    }
    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_TRUE(space.shottimer.running());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(SpaceWiring, MovesCloserThanASixtiethOfASecondShareOneFrame)
{
    // The first 40 ms let the start-up paints finish before counting.
    pumpFor(40);
    paints.count = 0;
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(field, Qt::Key_6, Qt::KeypadModifier);
        QApplication::processEvents();
    }
    // 17 ms is about a sixtieth of a second, so a 34 ms burst may paint at most 2 + 2 = 4 times,
    // not once per key.
    EXPECT_LE(paints.count, 2 + burst.elapsed() / 17);
    pumpFor(40);
    // 154 is 104 plus ten steps of 5, so the last frame drawn shows all ten moves.
    EXPECT_EQ(view->findChild<QWidget*>("craft")->x(), 154);
}

TEST_F(SpaceWiring, TheStartedGamePlaysWhileShownAndHiddenCatchesUpWhenShownWithoutDrawing)
{
    view->findChild<QAction*>("Start1")->trigger();
    pumpFor(150);
    EXPECT_NE(ufo(), std::make_pair(488, 192));
    // Stopped as by a crash, the last step is drawn within a frame.
    space.Timer1.setRunning(false);
    pumpFor(40);
    EXPECT_EQ(view->findChild<QWidget*>("ufo")->pos(), QPoint(space.ufo.left(), space.ufo.top()));
    EXPECT_EQ(view->findChild<QLabel*>("Label2")->text().toInt(), space.ufo.left());

    space.Start1Click();
    space.Space.close();
    const auto hidden = ufo();
    paints.count = 0;
    // While hidden, the pump neither steps the game nor paints.
    pumpFor(100);
    EXPECT_EQ(ufo(), hidden);
    EXPECT_EQ(paints.count, 0);
    // show() alone moves the ufo, with no events processed, so the game catches up when shown.
    space.Space.show();
    EXPECT_NE(ufo(), hidden);
}

} // namespace
} // namespace fern::test

// Timers and player notices enter the forms through the event gate, like a player's events.

#include "app/event_pump.h"
#include "brain/sqlite_game_table.h"
#include "controls/controls.h"
#include "core/error.h"
#include "fakes.h"
#include "scratch_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

namespace fern::test {
namespace {

void pumpFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(EventPump, ATimersFailureIsShownAndTheTimerGoesOn)
{
    FakeDialogs dialogs;
    const EventGate gate(dialogs);
    EventPump pump(gate);
    Timer timer("Timer1", 5, true);
    int ticks = 0;
    timer.onTimer = [&] {
        ++ticks;
        throw Error("Cannot open file x.mid");
    };
    Window window("Form6", "shown");
    window.show();
    pump.drive(timer, window);
    pumpFor(60);
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(dialogs.errors().size(), static_cast<std::size_t>(ticks));
    EXPECT_EQ(dialogs.errors().front(), "Cannot open file x.mid");
}

TEST(EventPump, OnlyTimeHiddenWhileRunningIsCaughtUpWhenTheWindowShows)
{
    FakeDialogs dialogs;
    const EventGate gate(dialogs);
    // Switched on after a time off, hidden or shown: that time is owed nothing.
    for (const bool shownWhileOff : {false, true}) {
        EventPump pump(gate);
        Timer timer("shottimer", 10, false);
        std::vector<long long> caughtUp;
        timer.onCatchUp = [&](long long ticks) { caughtUp.push_back(ticks); };
        Window window("Space", "Space");
        if (shownWhileOff)
            window.show();
        pump.drive(timer, window);
        pumpFor(60);
        window.close();
        QElapsedTimer owing;
        owing.start();
        timer.setRunning(true);
        pumpFor(60);
        window.show();
        ASSERT_EQ(caughtUp.size(), 1u) << shownWhileOff;
        EXPECT_GE(caughtUp.front(), 6) << shownWhileOff;
        EXPECT_LE(caughtUp.front(), owing.elapsed() / 10) << shownWhileOff;
    }
}

TEST(EventPump, ANoticeRunsAfterTheHandlerThatGaveItHasReturned)
{
    FakeDialogs dialogs;
    const EventGate gate(dialogs);
    EventPump pump(gate);
    std::vector<std::string> order;
    const auto notice = pump.queued([&] {
        order.push_back("notice");
        throw Error("No MCI device open");
    });
    gate.run([&] {
        notice();
        order.push_back("handler returns");
    });
    EXPECT_EQ(order, std::vector<std::string>{"handler returns"});
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"handler returns", "notice"}));
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"No MCI device open"});
}

TEST(EventPump, WhileTheGameTableWaitsForAnotherProgramTheWindowPaintsAndNoHandlerRunsInsideAnother)
{
    FakeDialogs dialogs;
    const EventGate gate(dialogs);
    EventPump pump(gate);
    const auto folder = scratchFolder("busy");
    const std::string file = (folder / "gamedata.db").string();
    createGameTable(file);
    SqliteGameTable table(300, [&pump](int milliseconds) { pump.paintOnly(milliseconds); });
    table.open(file);
    // Another program in the middle of a write holds the file.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    class Painted final : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++paints; }
    } window;
    window.resize(200, 100);
    window.show();
    pumpFor(50);
    std::vector<std::string> order;
    const auto notice = pump.queued([&] { order.push_back("notice"); });
    Timer timer("Timer1", 10, true);
    timer.onTimer = [&] { order.push_back("tick"); };
    Window form("Form6", "shown");
    form.show();
    pump.drive(timer, form);

    gate.run([&] {
        notice();
        const int paintsBefore = window.paints;
        window.update();
        QElapsedTimer clock;
        clock.start();
        EXPECT_THROW(table.insert({"Rom", "Game", "game.rom"}), TableInUse);
        EXPECT_GE(clock.elapsed(), 300);
        EXPECT_GT(window.paints, paintsBefore) << "the window painted during the wait";
        EXPECT_TRUE(order.empty()) << "no handler ran inside this one";
        order.push_back("handler returns");
    });
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "handler returns");
    EXPECT_EQ(order[1], "notice") << "a notice given meanwhile runs after the handler";
    pumpFor(50);
    EXPECT_NE(std::find(order.begin(), order.end(), "tick"), order.end()) << "the timer goes on afterwards";

    // A wait outside any handler (at start-up): what came meanwhile runs later from the event loop.
    timer.setRunning(false);
    order.clear();
    notice();
    pump.paintOnly(20);
    EXPECT_TRUE(order.empty()) << "nothing ran inside the wait";
    pumpFor(20);
    EXPECT_EQ(order, std::vector<std::string>{"notice"});

    sqlite3_close(holder);
    table.close();
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fern::test

// Timers and player notices enter the forms through the event gate, like a player's events.

#include "app/event_pump.h"
#include "controls/controls.h"
#include "core/error.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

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

} // namespace
} // namespace fern::test

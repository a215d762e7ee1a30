// The space game on its own: the craft's keys, the shot's hits, the ufo's crash into the craft, and
// ticks played at once after the window was hidden.

#include "core/event_gate.h"
#include "fakes.h"
#include "windows/space_game.h"

#include <gtest/gtest.h>

#include <tuple>

namespace fern::test {
namespace {

// The length argument keeps the embedded NUL bytes; building from the literal alone would stop at
// the first one.
const std::string Icon("\0\0\1\0", 4);

/// A seed whose first `steps` ufo steps make no random turn, so a test knows where the ufo goes.
std::uint32_t calmSeed(int steps)
{
    // Tries seeds from 1 upward, counting draws from 0..19 until one is 5. A seed is returned once
    // its first `steps` draws all avoid 5.
    for (std::uint32_t seed = 1;; ++seed) {
        std::mt19937 random(seed);
        int calm = 0;
        while (calm < steps && std::uniform_int_distribution<int>(0, 19)(random) != 5)
            ++calm;
        if (calm == steps)
            return seed;
    }
}

class SpaceGame : public ::testing::Test {
protected:
    // The icons are added before FormCreate so that it finds them, and the default seed keeps the
    // ufo's first step straight.
    explicit SpaceGame(std::uint32_t seed = calmSeed(1)) : space(seed)
    {
        files.addFile("/app/images/boom.ico", Icon);
        files.addFile("/app/images/launcher.ico", Icon);
        space.FormCreate(SpaceFiles{AppPaths("/app/"), files, pictures});
    }

    /// Fires from a craft at (`left`, `top`) and lets the shot fly `ticks` steps.
    void shoot(int left, int top, int ticks)
    {
        space.craft.moveTo(left, top);
        space.FormKeyDown(SpaceKey::Space);
        // Each tick runs through the gate, so an error while the shot flies goes to the fake
        // dialogs instead of ending the test.
        for (int i = 0; i < ticks; ++i)
            gate.run([this] { space.shottimer.tick(); });
    }

    FakeFileSystem files;
    FakePictures pictures;
    FakeDialogs dialogs;
    EventGate gate{dialogs};
    TSpace space;
};

TEST_F(SpaceGame, KeypadKeysStepTheCraftTestingTheBoundsBeforeTheStepAndDiagonalsWithout)
{
    // Each case puts the craft at (left, top), presses one key and expects the new position. A
    // straight key checks the bound before stepping 5 pixels: left 4 goes to -1 while 0 stays, and
    // 640 goes to 645 while 641 stays. Diagonal keys step 5 pixels both ways, even from the
    // corners.
    struct Case { int left, top; SpaceKey key; int toLeft, toTop; };
    const Case cases[] = {
        {4, 100, SpaceKey::Numpad4, -1, 100},     {0, 100, SpaceKey::Numpad4, 0, 100},
        {640, 100, SpaceKey::Numpad6, 645, 100},  {641, 100, SpaceKey::Numpad6, 641, 100},
        {100, 3, SpaceKey::Numpad8, 100, -2},     {100, 0, SpaceKey::Numpad8, 100, 0},
        {100, 409, SpaceKey::Numpad2, 100, 414},  {100, 410, SpaceKey::Numpad2, 100, 410},
        {0, 0, SpaceKey::Numpad7, -5, -5},        {641, 0, SpaceKey::Numpad9, 646, -5},
        {0, 410, SpaceKey::Numpad1, -5, 415},     {641, 410, SpaceKey::Numpad3, 646, 415},
        {100, 100, SpaceKey::Other, 100, 100},
    };
    for (const Case& c : cases) {
        space.craft.moveTo(c.left, c.top);
        space.FormKeyDown(c.key);
        EXPECT_EQ(std::make_pair(space.craft.left(), space.craft.top()), std::make_pair(c.toLeft, c.toTop))
            << c.left << "," << c.top << " key " << static_cast<int>(c.key);
    }
}

TEST_F(SpaceGame, SpaceFiresFromTheCraftsNoseAndEscapeHidesTheWindow)
{
    space.Space.show();
    space.craft.moveTo(20, 30);
    space.FormKeyDown(SpaceKey::Space);
    EXPECT_TRUE(space.bullet1.visible());
    // The shot starts 32 pixels right of the craft's top-left corner and 11 pixels below it.
    EXPECT_EQ(std::make_pair(space.bullet1.left(), space.bullet1.top()), std::make_pair(52, 41));
    EXPECT_TRUE(space.shottimer.running());
    EXPECT_TRUE(space.clock.running());
    space.FormKeyDown(SpaceKey::Escape);
    EXPECT_FALSE(space.Space.visible());
}

TEST_F(SpaceGame, AShotWithinTheStillUfosHeightScoresOnceAndPutsItAtTheHitPlaceInTheLauncherIcon)
{
    // The ufo stands at (488, 192); the shot flies 11 pixels below the craft's top.
    struct Case { int craftTop; bool hits; };
    // The shot flies 11 pixels below the craft's top, so craft tops 181 to 213 put it at 192 to
    // 224: from the ufo's top to 32 pixels below it. Tops 180 and 214 just miss.
    for (const Case c : {Case{180, false}, Case{181, true}, Case{213, true}, Case{214, false}}) {
        space.ufo.moveTo(488, 192);
        space.score.setCaption("4");
        shoot(100, c.craftTop, 60);
        // A hit adds one to the score and moves the ufo to (500, 300); a miss leaves both as they
        // were.
        EXPECT_EQ(space.score.caption(), c.hits ? "5" : "4") << c.craftTop;
        EXPECT_EQ(std::make_pair(space.ufo.left(), space.ufo.top()),
                  c.hits ? std::make_pair(500, 300) : std::make_pair(488, 192))
            << c.craftTop;
    }
    EXPECT_EQ(space.ufo.file(), "/app/images/launcher.ico");
    EXPECT_TRUE(dialogs.errors().empty());
}

TEST_F(SpaceGame, AMissingIconIsReportedOnceAndEveryHitStillScoresAndMovesTheUfo)
{
    files.remove("/app/images/boom.ico");
    // Two rounds show that the missing boom.ico is reported on the first hit only, while both hits
    // still score.
    for (int round = 1; round <= 2; ++round) {
        space.ufo.moveTo(488, 192);
        shoot(100, 190, 60);
        EXPECT_EQ(space.score.caption(), std::to_string(round));
        EXPECT_EQ(std::make_pair(space.ufo.left(), space.ufo.top()), std::make_pair(500, 300));
    }
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"Cannot open file /app/images/boom.ico"});
}

TEST_F(SpaceGame, TheUfoStopsWhenItsStepEndsOnTheCraftInItsLopsidedSpanAndStaysStopped)
{
    // Heading left, the ufo's step ends at (483, 192). The span reaches 32 pixels to either side,
    // but only downwards from the ufo's top.
    struct Case { int left, top; bool crash; };
    // Craft lefts 451 to 515 are 483 plus or minus 32, and tops 192 to 224 run from the ufo's top
    // down 32 pixels. Top 191 is above that span, so it gives no crash.
    for (const Case c : {Case{451, 192, true}, Case{450, 192, false}, Case{515, 200, true}, Case{516, 200, false},
                         Case{483, 224, true}, Case{483, 225, false}, Case{483, 191, false}}) {
        // Each case uses a fresh game, since a crash stops Timer1 and the next case needs it
        // running.
        TSpace game(calmSeed(1));
        game.FormCreate(SpaceFiles{AppPaths("/app/"), files, pictures});
        game.craft.moveTo(c.left, c.top);
        game.Start1Click();
        game.clock.tick();
        EXPECT_EQ(std::make_pair(game.ufo.left(), game.ufo.top()), std::make_pair(483, 192));
        EXPECT_EQ(game.Timer1.running(), !c.crash) << c.left << "," << c.top;
        // Further clock ticks after a crash must leave the ufo where it stopped.
        for (int i = 0; i < 3; ++i)
            game.clock.tick();
        if (c.crash) {
            EXPECT_EQ(std::make_pair(game.ufo.left(), game.ufo.top()), std::make_pair(483, 192));
        }
    }
}

TEST(SpacePlay, TicksPlayedAtOnceLeaveWhatTicksOneByOneWould)
{
    FakeFileSystem files;
    files.addFile("/app/images/launcher.ico", Icon);
    files.addFile("/app/images/boom.ico", Icon);
    const FakePictures pictures;
    // Both games of a pair get the same seed, fire from (300, 200) and are started, so only the
    // way their ticks are played differs.
    const auto game = [&](std::uint32_t seed) {
        auto space = std::make_unique<TSpace>(seed);
        space->FormCreate(SpaceFiles{AppPaths("/app/"), files, pictures});
        space->craft.moveTo(300, 200);
        space->FormKeyDown(SpaceKey::Space);
        space->Start1Click();
        return space;
    };
    const auto state = [](const TSpace& s) {
        return std::make_tuple(s.ufo.left(), s.ufo.top(), s.UfoDirection, s.bullet1.left(), s.score.caption(),
                               s.Timer1.running(), s.Label1.caption() + s.Label2.caption(), s.ufo.file());
    };
    bool hit = false, crash = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        for (long long ticks : {1LL, 37LL, 400LL, 5000LL}) {
            const auto one = game(seed), many = game(seed);
            for (long long i = 0; i < ticks; ++i)
                one->clock.tick();
            // catchUp plays all the ticks in one call and must end in the same state as ticking
            // one by one.
            many->clock.catchUp(ticks);
            EXPECT_EQ(state(*many), state(*one)) << "seed " << seed << ", " << ticks << " ticks";
            // Noting whether any replay scored or crashed checks that the comparisons covered both
            // paths, not only quiet flights.
            hit = hit || one->score.caption() != "0";
            crash = crash || !one->Timer1.running();
        }
    }
    // The replays have met both.
    EXPECT_TRUE(hit);
    EXPECT_TRUE(crash);
}

} // namespace
} // namespace fern::test

// What was played, kept in the library's file: launches and their time, favourites, the last ten.

#include "library/play_history.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fern::test {
namespace {

namespace fs = std::filesystem;
using library::PlayedMedium;
using library::PlayHistory;
using library::PlayStats;
using namespace std::chrono_literals;

// Each test gets its own scratch folder named "history", and its history file is library.db inside
// it.
class History : public ::testing::Test {
protected:
    // Opening problems are checked with EXPECT rather than ASSERT, so a failure is reported but
    // the test goes on with whatever history came back.
    std::unique_ptr<PlayHistory> open() const
    {
        auto opened = PlayHistory::open(file.string());
        EXPECT_EQ(opened.problem, "");
        EXPECT_EQ(opened.damagedMovedTo, "");
        return std::move(opened.history);
    }
    /// A game file that exists, as a launch would give it.
    PlayedMedium game(const std::string& name, const std::string& sha1 = {}) const
    {
        // The file's contents are its own name, so its size is name.size(), and the file really
        // exists for the cases that later move or copy it.
        writeFile(folder / name, name);
        // An empty sha1 falls back to the name, so every game made here has a different SHA1
        // unless the test gives one.
        return {(folder / name).string(), name.size(), 1, sha1.empty() ? name : sha1, 0};
    }
    // Reduces each row to its bare file name, so expectations need not spell out the scratch
    // folder.
    static std::vector<std::string> paths(const std::vector<PlayStats>& stats)
    {
        std::vector<std::string> out;
        for (const PlayStats& s : stats)
            out.push_back(fs::path(s.path).filename().string());
        return out;
    }

    fs::path folder = scratchFolder("history");
    fs::path file = folder / "library.db";
};

// A failed run only erases the launch when it lasted less than three seconds.
TEST_F(History, ALaunchCountsAsPlayedUnlessItsEmulatorFailedWithinThreeSeconds)
{
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> run; ///< nothing: the launcher ended before the game
        bool failed;
        int times;
        std::int64_t seconds;
    };
    // Each case launches at clock 1000. 2999 ms with a failure leaves the game unplayed, with
    // lastPlayed 0. 3000 ms with a failure still counts, with 3 seconds. A negative run adds no
    // seconds. A launch whose end never comes counts once, with no time.
    const Case cases[] = {
        {"failed at once", 2999ms, true, 0, 0},
        {"failed after playing", 3000ms, true, 1, 3},
        {"ended well at once", 10ms, false, 1, 0},
        {"played an hour", 3600000ms, false, 1, 3600},
        {"a run measured below zero", -5000ms, false, 1, 0},
        {"its end never seen", std::nullopt, false, 1, 0},
    };
    auto history = open();
    for (const Case& c : cases) {
        const PlayedMedium medium = game(std::string(c.name) + ".rom");
        // The value launched() returns is the handle that ended() later takes for the same launch.
        const auto launch = history->launched({medium}, 1000);
        // With no run, ended() is never called, as when the launcher itself ended before the game.
        if (c.run)
            history->ended(launch, *c.run, c.failed);
        const auto files = history->files();
        const auto it = std::find_if(files.begin(), files.end(), [&](const PlayStats& s) { return s.path == medium.path; });
        ASSERT_NE(it, files.end()) << c.name;
        EXPECT_EQ(it->timesPlayed, c.times) << c.name;
        EXPECT_EQ(it->secondsPlayed, c.seconds) << c.name;
        // lastPlayed carries the launch's clock only when the launch counted.
        EXPECT_EQ(it->lastPlayed, c.times ? 1000 : 0) << c.name;
    }
}

// Newest first by the order of the launches, not the clock: a clock set back changes nothing.
TEST_F(History, TheTenGamesLaunchedLastAreTheNewestPlayedOnesWhateverTheClockSays)
{
    // Later launches get earlier clocks: game0 at 100000, game12 at 88000. The order of the
    // launches, not the clock, must decide "newest".
    auto history = open();
    std::vector<std::string> expected;
    for (int i = 0; i < 13; ++i) {
        const std::string name = "game" + std::to_string(i) + ".rom";
        // game11 fails after 1 s, under the three seconds, so it never enters the expected list.
        const auto launch = history->launched({game(name)}, 100000 - i * 1000);
        const bool failed = i == 11;
        history->ended(launch, 1s, failed);
        if (!failed)
            expected.insert(expected.begin(), name);
    }
    // Played again: it comes first once, with both launches counted.
    history->launched({game("game0.rom")}, 5);
    // game0 is moved to the front rather than listed twice.
    expected.erase(std::find(expected.begin(), expected.end(), "game0.rom"));
    expected.insert(expected.begin(), "game0.rom");
    // Of the 12 counted games, the list keeps game0, then game12, game10, game9 and so on down to
    // game3.
    expected.resize(10);
    EXPECT_EQ(paths(history->recent()), expected);
    // Two plays are counted: the ended first launch and the unended second one. lastPlayed is 5,
    // the latest launch's clock, even though it is the smallest clock used.
    EXPECT_EQ(history->recent().front().timesPlayed, 2);
    EXPECT_EQ(history->recent().front().lastPlayed, 5);
}

// Each case first launches and stars a game, then launches it again as changed by `second`. The
// test then checks whether the second launch found the first one's row.
TEST_F(History, AFileKeepsItsHistoryAndStarWhenItChangesOrMovesButACopyHasItsOwn)
{
    struct Case {
        const char* name;
        /// The file as the second launch gives it, from the first.
        std::function<PlayedMedium(PlayedMedium)> second;
        // true when the second launch must land on the first one's row, with its count and star.
        bool same;
    };
    const Case cases[] = {
        {"saved on: new size, time and SHA1 at its path",
         [](PlayedMedium m) { m.size += 512; m.modified += 9; m.sha1 = "saved"; return m; }, true},
        {"moved: its path gone, its SHA1 found",
         [this](PlayedMedium m) {
             // The file is really moved, so nothing exists at the old path any more.
             const fs::path moved = folder / "moved" / fs::path(m.path).filename();
             fs::create_directories(moved.parent_path());
             fs::rename(m.path, moved);
             m.path = moved.string();
             return m;
         }, true},
        {"a copy: the first is still there",
         [this](PlayedMedium m) {
             const fs::path copy = folder / ("copy-" + fs::path(m.path).filename().string());
             // The original stays in place, so the same SHA1 now exists at two paths.
             fs::copy_file(m.path, copy);
             m.path = copy.string();
             return m;
         }, false},
        {"known to the library by its row",
         [](PlayedMedium m) { m.path += ".renamed"; m.sha1 = "other"; m.libraryId = 7; return m; }, true},
    };
    auto history = open();
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // Every case has its own file, gameN.dsk, with SHA1 "shaN", so rows from earlier cases
        // cannot match.
        PlayedMedium first = game("game" + std::to_string(n) + ".dsk", "sha" + std::to_string(n));
        // Only in the "known" case does the first launch carry library row 7, the same row its
        // second launch gives with a different path and SHA1.
        if (std::string(c.name).starts_with("known"))
            first.libraryId = 7;
        history->launched({first}, 10);
        history->setFavourite(first, true);
        // Counted after the first launch, so a followed file must add no row and a copy exactly
        // one.
        const std::size_t rowsBefore = history->files().size();
        const PlayedMedium second = c.second(first);
        history->launched({second}, 20);
        const auto files = history->files();
        const auto it = std::find_if(files.begin(), files.end(), [&](const PlayStats& s) { return s.path == second.path; });
        ASSERT_NE(it, files.end()) << c.name;
        EXPECT_EQ(it->timesPlayed, c.same ? 2 : 1) << c.name;
        EXPECT_EQ(it->favourite, c.same) << c.name;
        EXPECT_EQ(files.size(), rowsBefore + (c.same ? 0 : 1)) << c.name << ": followed, not a second row";
        // The star is removed through the second medium, so removal must find the same row that
        // the second launch used.
        history->setFavourite(second, false);
        for (const PlayStats& s : history->files()) {
            if (s.path == second.path) {
                EXPECT_FALSE(s.favourite) << c.name << ": unmarked";
            }
        }
    }
}

// A kill at any moment: every launch the child said it had recorded is there after it.
TEST_F(History, AKillAtAnyMomentLosesNothingRecordedBeforeIt)
{
    // Opened once in the parent and dropped, so any problem opening the file fails here before a
    // child exists.
    open();
    const PlayedMedium medium = game("kill.rom");
    // The three rounds share one file, so each round checks only what it added; the statics below
    // carry the totals over.
    for (const int afterMs : {5, 30, 80}) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // The child records launches and their ends forever. It writes one byte only after both
        // calls for a launch have returned, until the kill stops it.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            auto opened = PlayHistory::open(file.string());
            for (;;) {
                const auto launch = opened.history->launched({medium}, 1);
                opened.history->ended(launch, 10s, false);
                const char done = 1;
                // _exit leaves the child without running the parent's test machinery it inherited
                // through fork.
                if (::write(pipeEnds[1], &done, 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // read() returns 0 once the child is dead, because the parent closed its own write end.
        // Each byte is one launch that the child finished recording.
        int told = 0;
        char byte;
        while (::read(pipeEnds[0], &byte, 1) == 1)
            ++told;
        ::close(pipeEnds[0]);
        // Static, so the totals from earlier rounds survive into the next round of the loop.
        static int before = 0;
        static std::int64_t secondsBefore = 0;
        const auto files = open()->files();
        // All launches use one medium, so there can be no more than one row.
        ASSERT_LE(files.size(), 1u);
        const PlayStats stats = files.empty() ? PlayStats{} : files[0];
        // For example, with before 10 and told 4, timesPlayed must be 14 or 15. The one extra is a
        // launch committed before its byte was written.
        EXPECT_GE(stats.timesPlayed, before + told) << "killed after " << afterMs << " ms";
        EXPECT_LE(stats.timesPlayed, before + told + 1) << "at most the one the kill caught after its commit";
        // Every told end added a 10 s run.
        EXPECT_GE(stats.secondsPlayed, secondsBefore + 10 * told) << "every end told is there";
        before = stats.timesPlayed;
        secondsBefore = stats.secondsPlayed;
    }
}

// Two launcher processes recording into one file at the same moments.
TEST_F(History, TwoLaunchersRecordingAtOnceLoseNothing)
{
    // Two children record 15 launches each of their own game into the same file at the same time.
    open();
    std::vector<pid_t> children;
    for (const char* name : {"a.rom", "b.rom"}) {
        const PlayedMedium medium = game(name);
        const pid_t child = ::fork();
        if (child == 0) {
            // Each child opens the file itself instead of sharing the parent's history.
            auto history = PlayHistory::open(file.string()).history;
            try {
                // The clock is the loop index. Each launch ends at once with a 1 s run that did
                // not fail.
                for (int i = 0; i < 15; ++i)
                    history->ended(history->launched({medium}, i), 1s, false);
            } catch (const library::HistoryFailure&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = -1;
        ::waitpid(child, &status, 0);
        // An exit status of 1 means a HistoryFailure was thrown in that child.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Each of the two rows must hold all 15 launches, with none lost to the other process's
    // writes.
    for (const PlayStats& s : open()->files())
        EXPECT_EQ(s.timesPlayed, 15) << s.path;
}

// 8192 'x' bytes are not a readable history file.
TEST_F(History, ADamagedFileIsMovedAsideAndToldOnceAndTheHistoryStartsAnew)
{
    const std::string garbage(8192, 'x');
    writeFile(file, garbage);
    // A file already holds the plain ".damaged" name, so the damaged file must go to a new name
    // without overwriting it.
    writeFile(file.string() + ".damaged", "an earlier one");
    auto opened = PlayHistory::open(file.string());
    ASSERT_NE(opened.history, nullptr) << opened.problem;
    // The first free name is the one with "-1" appended.
    EXPECT_EQ(opened.damagedMovedTo, file.string() + ".damaged-1");
    EXPECT_EQ(slurp(opened.damagedMovedTo), garbage);
    EXPECT_EQ(slurp(file.string() + ".damaged"), "an earlier one");
    opened.history->launched({game("a.rom")}, 1);
    // open() expects an empty damagedMovedTo, so the damage is told only at the start that found
    // it.
    EXPECT_EQ(open()->files().size(), 1u) << "the next start finds it whole and says nothing";
}

// The disk fills while recording (a file size limit stands in for it, in a child process): the
// failure is an exception the launch can tell once, and what was recorded before stays.
TEST_F(History, AFullDiskFailsTheRecordAndKeepsWhatWasThere)
{
    // One game is recorded before the limit, so the test can check that it survives.
    open()->launched({game("first.rom")}, 1);
    const PlayedMedium big = game("big.rom");
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The file may not grow past its present size. With SIGXFSZ ignored, a write past the
        // limit fails with an error instead of killing the child.
        const rlimit limit{fs::file_size(file), fs::file_size(file)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto history = PlayHistory::open(file.string()).history;
        PlayedMedium medium = big;
        // A 20000-character path makes each new row large enough to need more room in the file.
        medium.path.append(20000, 'x');
        try {
            for (int i = 0; i < 100; ++i) {
                // Turning one more trailing character into 'y' each round gives 100 different
                // paths, so every launch writes a new row.
                medium.path[medium.path.size() - 1 - static_cast<std::size_t>(i)] = 'y';
                history->launched({medium}, 2);
            }
        } catch (const library::HistoryFailure&) {
            ::_exit(42);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // 42 is the exit taken only when the record failed with a HistoryFailure, not on a normal end
    // or a crash.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << status;
    // After the failure, the file still opens cleanly and holds only what was there before.
    EXPECT_EQ(paths(open()->recent()), std::vector<std::string>{"first.rom"});
}

} // namespace
} // namespace fern::test

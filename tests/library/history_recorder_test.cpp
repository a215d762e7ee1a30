// The play history's recorder: off the window's thread, and its trouble told once.

#include "library/history_recorder.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fern::test {
namespace {

namespace fs = std::filesystem;
using library::HistoryRecorder;

// std::hash stands in for SHA-1 here: within one run it gives equal text for equal bytes, and that
// is all the recorder needs to tell files apart.
std::string fakeSha1(std::string_view bytes) { return std::to_string(std::hash<std::string_view>()(bytes)); }

/// Records three launches of `game` into `file`; what was told.
std::vector<std::string> recordThree(const fs::path& file, const fs::path& game)
{
    // Gathers every message the recorder reports, in the order it reports them.
    std::vector<std::string> told;
    {
        // The recorder lives only in this block, so it is destroyed before told is returned, and
        // anything it reports up to its destruction is counted.
        HistoryRecorder recorder(file.string(), fakeSha1, [&](const std::string& text) { told.push_back(text); });
        // Each pid is launched and at once ended with zeros, which gives three plays of one game.
        for (int pid = 1; pid <= 3; ++pid) {
            recorder.launched(pid, {game.string()});
            recorder.ended({pid, 0, 0});
        }
    }
    return told;
}

TEST(HistoryRecorder, ADamagedFileOrAFailureToWriteIsToldOnceAndTheLaunchesGoOn)
{
    const fs::path folder = scratchFolder("recorder");
    const fs::path game = folder / "game.rom";
    writeFile(game, std::string(16384, 'g'));
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> spoil;
        const char* toldStart;
        int kept;
    };
    // After a damaged file, reopening the history finds the game played 3 times. With a directory
    // in the file's place there is nothing to reopen, so kept is 0 and the check is skipped.
    const Case cases[] = {
        {"a damaged file", [](const fs::path& file) { writeFile(file, std::string(4096, 'x')); },
         "The play history in ", 3},
        {"no file can be made there", [](const fs::path& file) { fs::create_directories(file); },
         "The play history ", 0},
    };
    for (const Case& c : cases) {
        // Each case spoils a file of its own name, so one case's state never reaches another.
        const fs::path file = folder / (std::string(c.name) + ".db");
        c.spoil(file);
        const auto told = recordThree(file, game);
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_TRUE(told[0].starts_with(c.toldStart)) << told[0];
        if (c.kept) {
            auto history = library::PlayHistory::open(file.string()).history;
            ASSERT_EQ(history->files().size(), 1u);
            EXPECT_EQ(history->files()[0].timesPlayed, c.kept) << c.name;
        }
    }

    // The disk fills (a file size limit in a child process stands in for it): told once.
    recordThree(folder / "full.db", game);
    // The recordThree call just above makes full.db in the parent. In the child the file already
    // exists, so only writes that would grow it fail. The child's exit code is the number of
    // messages told.
    const pid_t child = ::fork();
    if (child == 0) {
        // SIGXFSZ is ignored so that a write past RLIMIT_FSIZE fails with an error instead of
        // killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(static_cast<int>(recordThree(folder / "full.db", game).size()));
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    // Only a normal exit with status 1, one message for three failing launches, passes; a signal
    // or any other count fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

} // namespace
} // namespace fern::test

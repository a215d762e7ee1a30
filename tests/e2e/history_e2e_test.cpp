// What was played, through the whole program: a launch is kept though the launcher is killed the
// moment after, and an emulator that fails at once is not counted as played.

#include "end_to_end.h"
#include "library_window.h"
#include "library/play_history.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace fern::test {
namespace {

class PlayedEndToEnd : public EndToEnd {
protected:
    std::vector<library::PlayStats> played() const
    {
        auto opened = library::PlayHistory::open((app / "MSXDATA" / "library.db").string());
        return opened.history ? opened.history->files() : std::vector<library::PlayStats>{};
    }
    void emulatorThat(const std::string& does)
    {
        const fs::path emulator = app / "emulator" / "fMSX-DOS.exe";
        write(emulator, "#!/bin/sh\n" + does + "\n");
        fs::permissions(emulator, fs::perms::owner_all);
    }
};

TEST_F(PlayedEndToEnd, ALaunchIsKeptThroughAKilledLauncherAndOfferedByTheGamesMenuAndAFailureAtOnceIsNotPlayed)
{
    const std::string knight = (games / "KNIGHT.ROM").string();
    const std::string valley = (games / "King's Valley.rom").string();
    write(knight, std::string(16384, 'K'));
    write(valley, std::string(16384, 'V'));

    // The launcher is killed while the game runs, once the launch is written.
    emulatorThat("echo $$ > \"$(dirname \"$0\")/game.pid\"\nexec sleep 30");
    const pid_t launcher = ::fork();
    if (launcher == 0) {
        run([&](TForm1& form, QMainWindow&) {
            form.startknopClick();
            if (!QTest::qWaitFor([&] { return !played().empty(); }, 10000))
                ::_exit(3);
            ::kill(::getpid(), SIGKILL);
        }, {knight});
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(launcher, &status, 0);
    // The game outlives its launcher, in a session of its own.
    const std::string game = slurp(app / "emulator" / "game.pid");
    if (!game.empty())
        ::kill(std::stoi(game), SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // Restarted: the game is there; another launched whose emulator fails at once is not played.
    emulatorThat("exit 1");
    run([&](TForm1& form, QMainWindow&) {
        form.dropFile(DropTarget::Window, valley);
        form.startknopClick();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.runningLine.caption().empty(); }, 10000));
        // The "&Games" menu offers the game played before the kill, and not the one that failed.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form.recentGame0.caption() == "&1 KNIGHT.ROM" && !form.recentGame1.visible(); }, 10000))
            << form.recentGame0.caption() << " / " << form.recentGame1.caption();
        form.recentGame0.click();
        EXPECT_EQ(form.media().SlotAPath, knight);
    });
    // The library shows what was played, and Recently played lists the game played alone.
    run([&](TForm1&, QMainWindow&) {
        QWidget* library = libraryWithRows(2);
        ASSERT_NE(library, nullptr);
        auto* table = library->findChild<QTableView*>("games");
        std::map<QString, QString> timesShown;
        for (int row = 0; row < 2; ++row)
            timesShown[table->model()->index(row, 5).data().toString()] = table->model()->index(row, 7).data().toString();
        EXPECT_EQ(timesShown, (std::map<QString, QString>{{"KNIGHT.ROM", "1"}, {"King's Valley.rom", ""}}));
        library->findChild<QComboBox*>("filter")->setCurrentIndex(5);
        ASSERT_EQ(table->model()->rowCount(), 1);
        EXPECT_EQ(table->model()->index(0, 5).data().toString(), "KNIGHT.ROM");
    }, {games.string()});
    std::map<std::string, int> times;
    for (const library::PlayStats& s : played())
        times[s.path] = s.timesPlayed;
    EXPECT_EQ(times, (std::map<std::string, int>{{knight, 1}, {valley, 0}}));
}

} // namespace
} // namespace fern::test

// The whole program with the real bridge and the real openMSX (SDL's dummy video driver, which
// can still take screenshots): our first game launched from its argument, its cover taken from
// the screen, a disk offered to a machine without a drive, and the game stopped.

#include "app/application.h"
#include "brain/sqlite_game_table.h"
#include "core/event_gate.h"
#include "fakes.h"
#include "msx/form1.h"
#include "platform/native/file_hash.h"
#include "platform/native/openmsx_control.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace fern::test {
namespace {

class RunningGameEndToEnd : public ::testing::Test {
protected:
    RunningGameEndToEnd() : root(scratchFolder("run")), app(root / "app"), games(root / "games")
    {
        const fs::path built(FERN_APP_DIR);
        fs::create_directories(app);
        for (const char* folder : {"emulator", "images", "disks"})
            fs::copy(built / folder, app / folder, fs::copy_options::recursive);
        fs::copy_file(built / "settings.CFG", app / "settings.CFG");
        fs::create_directories(games);
        fs::copy_file(built / "games" / "ferntitle.rom", games / "ferntitle.rom");
        writeFile(games / "second disk.dsk", std::string(737280, '\0'));
        fs::create_directories(app / "MSXDATA");
        createGameTable((app / "MSXDATA" / "gamedata.db").string());
        SqliteGameTable table;
        table.open((app / "MSXDATA" / "gamedata.db").string());
        // MSX1: C-BIOS's MSX2 logo would keep the screen for five seconds.
        table.insert({"Rom", "Fern title", "ferntitle.rom", "Konami 8kB", "", "", "MSX1", "No", "FM-PAC OFF",
                      "none.bmp", ""});
        table.close();
        // Sockets, scratch files and openMSX's own settings all stay in the scratch folder.
        for (const char* name : {"TMPDIR", "OPENMSX_HOME", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
        // openMSX's socket path must fit a socket address (108 bytes): a short folder of its own.
        std::string sockets = "/tmp/fern-sockets-XXXXXX";
        temporary = ::mkdtemp(sockets.data()) ? sockets : root.string();
        ::setenv("TMPDIR", temporary.c_str(), 1);
        ::setenv("OPENMSX_HOME", (root / "openmsx home").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::current_path(games);
    }
    ~RunningGameEndToEnd() override
    {
        endLeftoverEmulators();
        for (const char* name : {"TMPDIR", "OPENMSX_HOME", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        fs::current_path(fs::temp_directory_path());
        removeTree(root);
        removeTree(temporary);
    }

    /// A test that failed half-way leaves its game running: the processes that run our scratch
    /// copy of the game are ended, by their ids.
    void endLeftoverEmulators() const
    {
        const std::string game = (games / "ferntitle.rom").string();
        for (const auto& entry : fs::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.find_first_not_of("0123456789") != std::string::npos)
                continue;
            if (slurp(entry.path() / "cmdline").find(game) != std::string::npos)
                ::kill(std::stoi(pid), SIGKILL);
        }
    }

    int run(const std::function<void(TForm1&)>& player)
    {
        AppOptions options;
        options.dialogs = &dialogs;
        options.midi = &midi;
        options.applicationDirectory = app.string() + "/";
        options.onShown = [&](Forms& forms, QMainWindow&) {
            player(forms.main);
            QApplication::quit();
        };
        std::string program = "fern";
        std::string game = (games / "ferntitle.rom").string();
        char* argv[] = {program.data(), game.data(), nullptr};
        int argc = 2;
        return runApplication(argc, argv, options);
    }

    /// The one openMSX control socket in the scratch folder.
    std::string socket() const
    {
        // openMSX removes its folder too when its last run ends.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(openMsxSocketFolder(), error))
            return entry.path().string();
        return {};
    }

    fs::path root, app, games;
    std::string temporary;
    std::vector<std::pair<std::string, std::string>> saved;
    FakeDialogs dialogs;
    FakeMidi midi;
};

TEST_F(RunningGameEndToEnd, TheCoverComesFromTheTitleScreenADiskFindsNoDriveAndStopEndsTheGame)
{
    std::string imagename, shownCover;
    dialogs.answers = {true}; // "Use know gamesettings?"
    run([&](TForm1& form) {
        form.startknop.click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.stopGame.enabled(); }, 20000)) << "no control socket";
        // The C-BIOS machine has no drive: openMSX says so when asked, and the status line too.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form.runningLine.caption() == "Running: ferntitle.rom (no disk drive)"; }, 10000))
            << form.runningLine.caption();
        // The title is on the screen once the cartridge has written it into the name table.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return exchangeWithOpenMsx(socket(), "debug read_block VRAM 0x1800 768", std::chrono::seconds(2))
                           .text.find("YOUR FIRST CARTRIDGE") != std::string::npos;
            },
            20000));

        ASSERT_TRUE(form.takeCover.enabled());
        form.takeCover.click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.gamepic.file().find("ferntitle") != std::string::npos; }, 10000))
            << (dialogs.errors().empty() ? "" : dialogs.errors().front());
        shownCover = form.gamepic.file();

        // As a drop on the window enters the core: through the gate that shows a failure's box.
        EventGate(dialogs).run([&] { form.dropFile(DropTarget::DriveA, (games / "second disk.dsk").string()); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors().empty(); }, 10000));

        form.stopGame.click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.runningLine.caption().empty(); }, 5000)) << "still running";
        EXPECT_EQ(socket(), "") << "openMSX removes its socket when it ends";
    });

    EXPECT_EQ(dialogs.errors(),
              std::vector<std::string>{"The running game's machine has no disk drive, so second disk.dsk cannot go "
                                       "into it. Disk games need a machine with a disk drive, named in "
                                       "emulator/machines.txt (Emulator > Machines…)."});
    SqliteGameTable table;
    table.open((app / "MSXDATA" / "gamedata.db").string());
    EXPECT_EQ(table.field(Field::Imagename), "ferntitle.bmp");
    EXPECT_EQ(shownCover, (app / "images" / "ferntitle.bmp").string());
    const std::string bitmap = slurp(app / "images" / "ferntitle.bmp");
    ASSERT_EQ(bitmap.substr(0, 2), "BM");
    // The title screen: black ground, white letters and the green blocks of the big word.
    const QImage cover = QImage::fromData(QByteArray::fromStdString(bitmap), "BMP");
    int black = 0, white = 0, green = 0;
    for (int y = 0; y < cover.height(); ++y)
        for (int x = 0; x < cover.width(); ++x) {
            const QColor c = cover.pixelColor(x, y);
            black += c.red() < 40 && c.green() < 40 && c.blue() < 40;
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200;
            green += c.green() > 150 && c.red() < 100 && c.blue() < 120;
        }
    const int all = cover.width() * cover.height();
    EXPECT_GT(black, all / 2);
    EXPECT_GT(white, 0);
    EXPECT_GT(green, all / 50);
}

TEST_F(RunningGameEndToEnd, AStoppedGameComesBackWhereItWasButNotAfreshOrOnAnotherMachine)
{
    // A byte of RAM the title screen never writes: where the game "was".
    const auto peek = [&] {
        return exchangeWithOpenMsx(socket(), "peek 0xE800", std::chrono::seconds(2)).text;
    };
    // Once the title is on the screen, the machine's RAM is where the program reads it.
    const auto poke = [&] {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return exchangeWithOpenMsx(socket(), "debug read_block VRAM 0x1800 768", std::chrono::seconds(2))
                           .text.find("YOUR FIRST CARTRIDGE") != std::string::npos;
            },
            20000));
        exchangeWithOpenMsx(socket(), "poke 0xE800 0xA5", std::chrono::seconds(2));
    };
    // The one game running, its socket there, its status line saying `status`.
    const auto runningWith = [&](TForm1& form, const std::string& status) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                std::error_code error;
                const auto sockets = std::distance(fs::directory_iterator(openMsxSocketFolder(), error),
                                                   fs::directory_iterator());
                return form.stopGame.enabled() && sockets == 1 &&
                       form.runningLine.caption().find(status) != std::string::npos;
            },
            20000))
            << form.runningLine.caption();
    };
    const auto stopped = [&](TForm1& form) {
        form.stopGame.click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.runningLine.caption().empty(); }, 10000)) << "still running";
    };
    std::vector<std::string> peeked;
    dialogs.answers = {true}; // "Use know gamesettings?"
    run([&](TForm1& form) {
        ASSERT_TRUE(form.resumeGames.checked()) << "on by default";
        form.startknop.click();
        runningWith(form, "Running: ferntitle.rom");
        poke();
        peeked.push_back(peek());
        stopped(form);

        form.startknop.click();
        runningWith(form, "Resumed from ");
        peeked.push_back(peek());

        form.startAfresh.click();
        runningWith(form, "Running: ferntitle.rom");
        EXPECT_EQ(form.runningLine.caption().find("Resumed"), std::string::npos);
        peeked.push_back(peek());
        poke();
        stopped(form);

        form.computer.choose(1); // MSX2
        form.startknop.click();
        runningWith(form, "Not resumed: the machine changed");
        peeked.push_back(peek());
        stopped(form);
    });
    EXPECT_EQ(peeked[0], "165");
    EXPECT_EQ(peeked[1], "165") << "resumed";
    EXPECT_NE(peeked[2], "165") << "afresh";
    EXPECT_NE(peeked[3], "165") << "another machine";
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{});
    // Only the last machine's resume state is kept, beside its line.
    std::vector<std::string> states;
    for (const auto& entry : fs::directory_iterator(root / "openmsx home" / "savestates"))
        if (entry.path().extension() == ".oms")
            states.push_back(entry.path().filename().string());
    ASSERT_EQ(states.size(), 1u);
    EXPECT_NE(states[0].find("-resume-"), std::string::npos);
}

TEST_F(RunningGameEndToEnd, NextAndPreviousDiskGoIntoTheDriveOfAMachineThatHasOne)
{
    // A machine of the test's own: C-BIOS with a WD2793 disk controller whose ROM is a file the
    // test writes, named in the machine file by its SHA1, so openMSX accepts it.
    const std::string diskRom(16 * 1024, '\xC9');
    const fs::path share = root / "openmsx home" / "share";
    fs::create_directories(share / "machines");
    fs::create_directories(share / "systemroms");
    writeFile(share / "systemroms" / "fern_test_disk.rom", diskRom);
    std::string machine = slurp("/usr/share/openmsx/machines/C-BIOS_MSX1.xml");
    const std::string drive = "<primary slot=\"2\"><WD2793 id=\"test drive\"><connectionstyle>Philips</connectionstyle>"
                              "<mem base=\"0x4000\" size=\"0x4000\"/><rom><sha1>" +
                              hashBytes(diskRom, QCryptographicHash::Sha1) +
                              "</sha1><filename>fern_test_disk.rom</filename></rom><drives>1</drives></WD2793>"
                              "</primary>";
    const auto external = machine.find("<primary external=\"true\" slot=\"2\"/>");
    ASSERT_NE(external, std::string::npos);
    machine.replace(external, std::string("<primary external=\"true\" slot=\"2\"/>").size(), drive);
    writeFile(share / "machines" / "Fern_Test_Drive.xml", machine);
    writeFile(app / "emulator" / "machines.txt", "MSX1 50Hz Fern_Test_Drive\n");
    for (const char* disk : {"Quest (Disk 1 of 3).dsk", "Quest (Disk 2 of 3).dsk"})
        writeFile(games / disk, std::string(737280, '\0'));

    std::vector<std::string> inDrive;
    dialogs.answers = {true}; // "Use know gamesettings?"
    run([&](TForm1& form) {
        form.dropFile(DropTarget::DriveA, (games / "Quest (Disk 1 of 3).dsk").string());
        form.startknop.click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.nextDisk.enabled(); }, 20000)) << form.runningLine.caption();
        const auto driveA = [&] {
            const std::string answer = exchangeWithOpenMsx(socket(), "lindex [diska] 1", std::chrono::seconds(2)).text;
            return answer.substr(answer.rfind('/') + 1);
        };
        for (MenuItem* item : {&form.nextDisk, &form.nextDisk, &form.previousDisk}) {
            EventGate(dialogs).run([&] { item->click(); });
            const std::string shown = form.diskatext.caption();
            EXPECT_TRUE(QTest::qWaitFor([&] { return driveA() == shown; }, 5000)) << driveA() << " " << shown;
            inDrive.push_back(driveA());
        }
        form.stopGame.click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.runningLine.caption().empty(); }, 10000)) << "still running";
    });
    EXPECT_EQ(inDrive, (std::vector<std::string>{"Quest (Disk 2 of 3).dsk", "Quest (Disk 2 of 3).dsk",
                                                 "Quest (Disk 1 of 3).dsk"}));
    EXPECT_EQ(dialogs.errors(),
              std::vector<std::string>{"There is no next disk of Quest (Disk 2 of 3).dsk's set in its folder."});
}

TEST_F(RunningGameEndToEnd, AGameFileMovedAndRenamedStillComesBackWhereItWas)
{
    std::string peeked, status;
    dialogs.answers = {true, true}; // "Use know gamesettings?", at the start and for the moved file
    run([&](TForm1& form) {
        form.startknop.click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.stopGame.enabled(); }, 20000)) << "no control socket";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return exchangeWithOpenMsx(socket(), "debug read_block VRAM 0x1800 768", std::chrono::seconds(2))
                           .text.find("YOUR FIRST CARTRIDGE") != std::string::npos;
            },
            20000));
        exchangeWithOpenMsx(socket(), "poke 0xE800 0xA5", std::chrono::seconds(2));
        form.stopGame.click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.runningLine.caption().empty(); }, 10000)) << "still running";

        fs::create_directories(games / "moved");
        // Known then by what openMSX loads of it, not by its name.
        fs::rename(games / "ferntitle.rom", games / "moved" / "Title Cartridge (2026).rom");
        form.dropFile(DropTarget::Slot1, (games / "moved" / "Title Cartridge (2026).rom").string());
        form.startknop.click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.stopGame.enabled(); }, 20000));
        status = form.runningLine.caption();
        peeked = exchangeWithOpenMsx(socket(), "peek 0xE800", std::chrono::seconds(2)).text;
        form.stopGame.click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.runningLine.caption().empty(); }, 10000)) << "still running";
    });
    EXPECT_NE(status.find("Resumed from "), std::string::npos) << status;
    EXPECT_EQ(peeked, "165");
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{});
}

} // namespace
} // namespace fern::test

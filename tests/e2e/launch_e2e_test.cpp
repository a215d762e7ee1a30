// The whole program, in-process, on a scratch application directory whose path holds a blank,
// shell characters and a byte that is not UTF-8, with a stand-in emulator that records how it was started. The player picks a
// game and options in the window and presses Enter.

#include "end_to_end.h"
#include "paradox_writer.h"
#include "windows/about_box.h"
#include "windows/cpu_info.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fern::test {
namespace {

// The path through the window is real input: a mouse click on the first file, arrow keys on the
// machine list and the volume slider, then Enter on the window.
TEST_F(EndToEnd, ThePlayersChoicesReachTheEmulatorThroughTheOptionFile)
{
    std::string shownLine;
    run([&](TForm1& form, QMainWindow& window) {
        // The machine picture is read from a folder whose name is not UTF-8.
        EXPECT_FALSE(window.findChild<QLabel*>("cpupic")->pixmap().isNull());
        auto* list = window.findChild<QListWidget*>("FileListBox1");
        ASSERT_EQ(list->count(), 2);
        // Item 0 is the game the expected line below starts with, King's Valley.rom.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        auto* machine = window.findChild<QComboBox*>("computer");
        machine->setFocus();
        QTest::keyClick(machine, Qt::Key_Up); // MSX2 -> MSX1
        auto* volume = window.findChild<QSlider*>("volbar");
        volume->setFocus();
        QTest::keyClick(volume, Qt::Key_Left); // 15 -> 14
        QTest::keyClick(&window, Qt::Key_Return);
        shownLine = form.editline.text();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(app / "emulator" / "args.txt"); }, 10000));
    });

    const std::string appDir = app.string() + "/";
    // Paths stay verbatim with blanks, quotes and the non-UTF-8 byte; only the machine (-msx1) and
    // the volume (-volume 14) come from the keys pressed above.
    const std::string expected = games.string() + "/King's Valley.rom -diska " + appDir +
                                 "disks/drivea.dsk -diskb " + appDir +
                                 "disks/driveb.dsk -msx1 -rom 0,0 -sq 5 -volume 14 -video 0 -scc 0 -chipset 255"
                                 " -sound 255 -tape msx.cas -verbose 0";
    EXPECT_EQ(shownLine, expected);
    // The option file holds exactly the shown line, ended by CR LF.
    EXPECT_EQ(slurp(app / "FERN.CFG"), expected + "\r\n");
    // The emulator gets a single argument, "@" plus the option file's path, so the game path never
    // appears on its command line.
    EXPECT_EQ(slurp(app / "emulator" / "args.txt"), "@" + appDir + "FERN.CFG\n");
    // The emulator runs in the games folder, the current directory the fixture set.
    EXPECT_EQ(slurp(app / "emulator" / "cwd.txt"), games.string() + "\n");
    // The game is new and the player keeps it out of the table (No is the fake's answer).
    EXPECT_EQ(dialogs.shown, (std::vector<FakeDialogs::Shown>{{"confirm", "Game not found! Add to database?"},
                                                              {"confirm", "Search for game ?"}}));
    // The application path contains $(touch pwned) and `touch pwned2`; a shell interpreting that
    // path would create these files somewhere under the scratch root.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name != "pwned" && name != "pwned2") << "a shell ran the path: " << entry.path();
    }
}

TEST_F(EndToEnd, ADiskDroppedOnDriveAHearsWhatItRunsOnFromAThreadOfItsOwn)
{
    write(games / "Disk Game.dsk", std::string(737280, '\0'));
    // What the disk runs on is worked out off the window's thread, so the software line is polled
    // for up to 10 s instead of read at once.
    run([&](TForm1& form, QMainWindow& window) {
        form.dropFile(DropTarget::DriveA, (games / "Disk Game.dsk").string());
        auto* line = window.findChild<QLabel*>("softwareLine");
        EXPECT_TRUE(QTest::qWaitFor([&] { return line->text().startsWith("Disk game: C-BIOS_MSX2 has no disk drive"); },
                                    10000))
            << line->text().toStdString();
    });
}

TEST_F(EndToEnd, AMissingEmulatorIsReportedAndTheOptionFileIsStillWritten)
{
    fs::remove(app / "emulator" / "fMSX-DOS.exe");
    run([&](TForm1&, QMainWindow& window) { QTest::keyClick(&window, Qt::Key_Return); });
    // Enter with no emulator file present must give exactly one error box.
    ASSERT_EQ(dialogs.errors().size(), 1u);
    // rfind with position 0 tests that the message starts with this text; the emulator is named in
    // lower case there although the file on disk was fMSX-DOS.exe.
    EXPECT_EQ(dialogs.errors()[0].rfind("Cannot start the emulator " + app.string() + "/emulator/fmsx-dos.exe: ", 0),
              0u);
    // The option file is written before starting the emulator is tried.
    EXPECT_TRUE(fs::exists(app / "FERN.CFG"));
}

TEST_F(EndToEnd, OnlyThePlayersFirstArgumentCountsEvenWhenQtKnowsIt)
{
    struct Case { std::vector<std::string> arguments; const char* slot1; };
    // Only the first argument is taken as the player's: -reverse first leaves slot 1 at None,
    // -reverse second is ignored. KNIGHT.ROM resolves because the current directory is the games
    // folder.
    for (const auto& c : {Case{{"KNIGHT.ROM"}, "KNIGHT.ROM"}, Case{{"-reverse", "KNIGHT.ROM"}, "None"},
                          Case{{"KNIGHT.ROM", "-reverse"}, "KNIGHT.ROM"}}) {
        std::string slot1;
        run([&](TForm1& form, QMainWindow&) { slot1 = form.slotatext.caption(); }, c.arguments);
        EXPECT_EQ(slot1, c.slot1) << c.arguments.front();
    }
}

TEST_F(EndToEnd, SideWindowsAreCreatedAfterTheMainWindowAndBuiltWhenFirstShown)
{
    const auto window = [](const char* name) -> QWidget* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name)
                return widget;
        return nullptr;
    };
    // runWithForms rather than run, so the CPU info and about forms are reachable too.
    runWithForms([&](Forms& forms, QMainWindow&) {
        EXPECT_EQ(forms.cpuInfo.vendor.caption(), forms.main.CpuVendorLine);
        EXPECT_EQ(forms.cpuInfo.cputype.caption(), forms.main.CpuTypeLine);
        // Form3 does not exist as a top-level widget until About1Click first shows it.
        EXPECT_EQ(window("Form3"), nullptr);
        forms.main.About1Click();
        QWidget* about = window("Form3");
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        forms.about.Quit1Click();
        EXPECT_FALSE(about->isVisible());
        forms.main.About1Click();
        // Quitting only hides the about box; showing it again reuses the same widget instead of
        // building another.
        EXPECT_EQ(window("Form3"), about);
        EXPECT_TRUE(about->isVisible());
    });
}

TEST_F(EndToEnd, AKnownGamesSettingsReachTheOptionFile)
{
    SqliteGameTable seed;
    seed.open((app / "MSXDATA" / "gamedata.db").string());
    // A record for KNIGHT.ROM, the file given as argument, so the launch finds the game as known.
    seed.insert({"Rom", "Knightmare", "KNIGHT.ROM", "Konami 8kB", "512", "256", "MSX1", "Yes", "FM-PAC OFF",
                 "none.bmp", "0"});
    seed.close();
    // The one queued Yes accepts the first question, whether to use the known settings.
    dialogs.answers = {true};
    run([&](TForm1&, QMainWindow& window) {
        QTest::keyClick(&window, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(app / "emulator" / "args.txt"); }, 10000));
    }, {(games / "KNIGHT.ROM").string()});
    EXPECT_EQ(dialogs.shown.front().text, "Use know gamesettings?");
    const std::string line = slurp(app / "FERN.CFG");
    // Each part comes from the seeded record's fields, not from the window's defaults.
    for (const char* part : {" -msx1", " -ram 32", " -vram 16", " -scc 1"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

// The synthesizer is made ready only once the window has been painted, so that it never competes
// with the window; its failure is told after the window, once, and cuts the first song short
// without starting another.
TEST_F(EndToEnd, TheSynthesizerIsMadeReadyAfterTheWindowAndItsFailureIsToldOnce)
{
    bool paintedAtPrepare = false;
    // Records, at the moment the synthesizer is prepared, whether the main window is already
    // exposed on screen.
    midi.onPrepare = [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "Form1")
                paintedAtPrepare = widget->windowHandle() && widget->windowHandle()->isExposed();
    };
    const std::string failure = "No General MIDI soundfont: install timgm6mb-soundfont";
    run([&](TForm1&, QMainWindow&) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return midi.prepares > 0; }, 5000));
        // The start-up song is in the Playing mode before the synthesizer is usable, and no error
        // has been shown yet.
        EXPECT_EQ(midi.mode(), MidiPlayer::Playing) << "the start-up song waits for the synthesizer";
        EXPECT_TRUE(dialogs.errors().empty());
        const auto opened = midi.opened.size();
        midi.fail(failure);
        // Gives the event loop 100 ms to deliver the failure, show its box and possibly open
        // another song.
        QTest::qWait(100);
        EXPECT_EQ(dialogs.errors(), std::vector<std::string>{failure});
        EXPECT_EQ(midi.opened.size(), opened) << "the cut-short song was followed by another";
    });
    // One prepare in the whole run, though the failure happened after it.
    EXPECT_EQ(midi.prepares, 1);
    EXPECT_TRUE(paintedAtPrepare);
}

// Links to a file that fails to read or never ends, and a FIFO no one writes to: none of them may
// end the program, feed it without end or hold its start. The settings are refused with the
// error box; a detection setting that cannot be read counts as none, so detection is on.
TEST_F(EndToEnd, OwnFilesThatAreNoReadableRegularFilesAreRefusedAtStartUp)
{
    const std::string cannotOpenSettings = "Cannot open file " + app.string() + "/settings.CFG";
    const std::string cannotOpenTable = "Cannot open file " + app.string() + "/MSXDATA/gamedata.db";
    struct Case { fs::path file; const char* target; std::vector<std::string> errors; };
    // Symlinks to a memory file that fails to read or to an endless device, and FIFOs with no
    // writer (null target); only the settings file and the game table produce an error box, the
    // cartridge and switches files are dropped silently.
    const Case cases[] = {
        {app / "settings.CFG", "/proc/self/mem", {cannotOpenSettings}},
        {app / "settings.CFG", "/dev/zero", {cannotOpenSettings}},
        {app / "settings.CFG", nullptr, {cannotOpenSettings}},
        {app / "cartridge.CFG", "/proc/self/mem", {}},
        {app / "cartridge.CFG", "/dev/zero", {}},
        {app / "cartridge.CFG", nullptr, {}},
        {app / "switches.CFG", "/dev/zero", {}},
        {app / "switches.CFG", nullptr, {}},
        {app / "MSXDATA" / "gamedata.db", "/dev/zero", {cannotOpenTable}},
        {app / "MSXDATA" / "gamedata.db", nullptr, {cannotOpenTable}},
    };
    for (const Case& c : cases) {
        // The real file is moved aside and put back after each case, so every case starts from the
        // fixture's files.
        const fs::path kept = c.file.string() + ".kept";
        if (fs::exists(c.file))
            fs::rename(c.file, kept);
        if (c.target)
            fs::create_symlink(c.target, c.file);
        else
            ASSERT_EQ(::mkfifo(c.file.c_str(), 0600), 0);
        dialogs.shown.clear();
        bool shown = false;
        run([&](TForm1& form, QMainWindow&) {
            shown = true;
            // Both options stay checked whatever file was refused, including the unreadable
            // detection setting.
            EXPECT_TRUE(form.autoDetectType.checked());
            EXPECT_TRUE(form.askToAdd.checked());
        });
        // shown proves the start reached the window at all instead of hanging on the file.
        EXPECT_TRUE(shown) << c.file << " -> " << (c.target ? c.target : "FIFO");
        EXPECT_EQ(dialogs.errors(), c.errors) << c.file << " -> " << (c.target ? c.target : "FIFO");
        fs::remove(c.file);
        if (fs::exists(kept))
            fs::rename(kept, c.file);
    }
}

TEST_F(EndToEnd, AnOldTableWhoseReadingNeverEndsDelaysTheWindowOnceAndIsToldOnce)
{
    const fs::path table = app / "MSXDATA" / "gamedata.db";
    // The same damage is tried on an unkeyed and a keyed table.
    for (const bool keyed : {false, true}) {
        fs::remove_all(app / "MSXDATA");
        fs::create_directories(app / "MSXDATA");
        tools::ParadoxTable old;
        old.keyed = keyed;
        old.records = tools::sampleGames(3);
        tools::writeParadoxTable(table.string(), old);
        // The first data block names itself as the next one: pxlib follows it for ever.
        std::string bytes = slurp(table);
        // Bytes 2 and 3, read little-endian, give the offset where the two bytes 01 00 are
        // written; for example 00 08 at bytes 2 and 3 gives offset 2048.
        bytes.replace(static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8, 2, "\x01\x00", 2);
        write(table, bytes);
        // The second start, on the same scratch folder, must neither wait nor report again.
        for (const bool again : {false, true}) {
            dialogs.shown.clear();
            const auto started = std::chrono::steady_clock::now();
            std::chrono::steady_clock::duration untilShown{};
            run([&](TForm1& form, QMainWindow&) {
                untilShown = std::chrono::steady_clock::now() - started;
                // No game is counted from a table that never ended.
                EXPECT_EQ(form.known.caption(), "0");
            });
            // The window must come up within 2 s even on the run that meets the endless table.
            EXPECT_LT(untilShown, std::chrono::seconds(2)) << "keyed " << keyed << ", again " << again;
            const auto errors = dialogs.errors();
            ASSERT_EQ(errors.size(), again ? 0u : 1u) << "keyed " << keyed;
            if (!again) {
                EXPECT_EQ(errors[0].rfind("The old Paradox game table could not be read to its end", 0), 0u) << errors[0];
            }
        }
        // The unreadable table has been kept aside under this name, which is why the second start
        // no longer meets it.
        EXPECT_TRUE(fs::exists(app / "MSXDATA" / "paradox-damaged-gamedata.db"));
    }
}

// A cover is a file of the picture folder: a record naming a path elsewhere shows none.
TEST_F(EndToEnd, ACoverNameHoldingAPathIsNotRead)
{
    fs::copy_file(app / "images" / "brain.bmp", app / "secret.bmp");
    fs::create_directories(app / "images" / "covers");
    fs::copy_file(app / "images" / "brain.bmp", app / "images" / "covers" / "knight.bmp");
    // Both names are refused, even covers/knight.bmp whose file really exists under the picture
    // folder, so any name holding a folder part shows no cover.
    for (const char* cover : {"../secret.bmp", "covers/knight.bmp"}) {
        fs::remove(app / "MSXDATA" / "gamedata.db");
        createGameTable((app / "MSXDATA" / "gamedata.db").string());
        SqliteGameTable seed;
        seed.open((app / "MSXDATA" / "gamedata.db").string());
        seed.insert({"Rom", "Knightmare", "KNIGHT.ROM", "Konami 8kB", "512", "256", "MSX1", "Yes", "FM-PAC OFF",
                     cover, "0"});
        seed.close();
        dialogs.shown.clear();
        // Yes accepts the known settings, so the record's cover is used.
        dialogs.answers = {true};
        std::string shownCover;
        run([&](TForm1& form, QMainWindow&) { shownCover = form.gamepic.file(); }, {(games / "KNIGHT.ROM").string()});
        // The refused cover is reported with a message box, and the picture falls back to
        // none.bmp.
        EXPECT_NE(std::find(dialogs.shown.begin(), dialogs.shown.end(), FakeDialogs::Shown{"message", "Cannot find image"}),
                  dialogs.shown.end())
            << cover;
        EXPECT_EQ(fs::path(shownCover).filename(), "none.bmp") << cover;
    }
}

} // namespace
} // namespace fern::test

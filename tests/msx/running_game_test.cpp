// The game that the window started, while it runs: its socket found, the commands it is sent,
// their answers, its end; disks that follow the drives; its screen as the selected game's cover.

#include "form_fixture.h"

#include "core/event_gate.h"
#include "options/save_states.h"

#include <cstdlib>
#include <ctime>
#include <functional>

namespace fern::test {
namespace {

using Result = EmulatorReply::Result;
using Sent = FakeEmulator::Sent;

// Fixture for a running game: three games exist on the fake disk, and the tests either call
// launchZanac or drive the start themselves. The running watch advances only through tick().
class RunningGameTest : public FormFixture {
protected:
    RunningGameTest()
    {
        // The spaced, bracketed disk name exercises the escaping in drive commands.
        for (const char* game : {"ZANAC.ROM", "KNIGHT.ROM", "My Disk[1].dsk"})
            files.addFile(std::string("/GAMES/") + game);
    }

    /// The window started with `records`, ZANAC.ROM selected and launched as process 4001, whose
    /// socket is there by the first tick.
    void launchZanac(const std::vector<std::vector<std::string>>& records = {})
    {
        // Records are seeded before started(), so the form has them from its start-up.
        seed(records);
        started();
        form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
        form->startknop.click();
        // The socket appears only after the launch; one tick then lets the watch find it and
        // enable the commands.
        emulator.sockets[4001] = "/run/socket.4001";
        tick();
        // Dialogs from start-up and launch are cleared so a test sees only its own.
        dialogs.shown.clear();
    }
    void tick(int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            form->runningWatch.tick();
    }
    /// Answers the oldest command as the event loop delivers it: a failure shows the error box.
    void answer(Result result, std::string text = {})
    {
        // EventGate runs the answer as the event loop would, so an error box shown while handling
        // it is recorded in dialogs.
        EventGate(dialogs).run([&] { emulator.answer(result, text); });
    }
    std::vector<std::string> commands() const
    {
        std::vector<std::string> out;
        // The command text of each sent command, in sending order.
        for (const auto& sent : emulator.sent)
            out.push_back(sent.command);
        return out;
    }
    bool commandsEnabled() const
    {
        // True only when all three game commands are enabled; take-cover is checked on its own.
        return form->stopGame.enabled() && form->pauseGame.enabled() && form->resetGame.enabled();
    }
};

TEST_F(RunningGameTest, TheCommandsWaitForTheSocketAndAddressTheLatestLaunchThatStillRuns)
{
    started();
    // Before any launch no game command is enabled, take-cover included.
    EXPECT_FALSE(form->stopGame.enabled() || form->pauseGame.enabled() || form->resetGame.enabled() ||
                 form->takeCover.enabled());
    form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
    form->startknop.click();
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM");
    EXPECT_TRUE(form->runningWatch.running());
    // Ticks without a socket keep the watch running and the commands off.
    tick(3);
    EXPECT_FALSE(commandsEnabled()) << "no socket yet";
    emulator.sockets[4001] = "/run/socket.4001";
    tick();
    EXPECT_TRUE(commandsEnabled());
    // Once the socket is found the watch stops searching.
    EXPECT_FALSE(form->runningWatch.running());

    form->dropFile(DropTarget::Slot1, "/GAMES/KNIGHT.ROM");
    form->startknop.click();
    EXPECT_EQ(form->runningLine.caption(), "Running: KNIGHT.ROM");
    EXPECT_FALSE(commandsEnabled()) << "the new launch has no socket yet";
    // After SocketSearchTicks ticks without a socket the watch gives up; the unchanged search
    // count shows the next tick makes no search.
    tick(RunningGame::SocketSearchTicks);
    EXPECT_FALSE(form->runningWatch.running()) << "a launch without a socket (a DOS program) is given up";
    const int searches = emulator.searches;
    tick();
    EXPECT_EQ(emulator.searches, searches);

    // When the later launch 4002 ends, the commands fall back to 4001, which still runs; because
    // slot 1 now holds KNIGHT.ROM, the status adds that cartridges change at the next start.
    form->emulatorEnded({4002});
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM (cartridges change at the next start)");
    EXPECT_TRUE(commandsEnabled());
    form->resetGame.click();
    // The reset goes to the socket of 4001, the launch that still runs.
    EXPECT_EQ(emulator.sent.back(), (Sent{"/run/socket.4001", "reset"}));
    form->emulatorEnded({4001});
    EXPECT_EQ(form->runningLine.caption(), "");
    EXPECT_FALSE(commandsEnabled());
}

TEST_F(RunningGameTest, StopAsksTheGameToExitAndEndsItsProcessOnlyWhenItOutstaysTwoSeconds)
{
    // In one pass the game ends within StopTicks; in the other it outstays them and the launcher
    // ends it.
    for (const bool endsInTime : {true, false}) {
        launchZanac();
        // Without the save of where it was, which has a test of its own.
        form->resumeGames.setChecked(false);
        form->stopGame.click();
        EXPECT_EQ(commands(), std::vector<std::string>{"exit"});
        EXPECT_FALSE(commandsEnabled());
        // A NoAnswer after exit raises no error box.
        answer(Result::NoAnswer, "it closed the connection before it answered");
        EXPECT_TRUE(dialogs.errors().empty()) << "a game that ends does not answer";
        // One tick short of the limit the game still has time; if it ends then, the last tick ends
        // nothing.
        tick(RunningGame::StopTicks - 1);
        if (endsInTime)
            form->emulatorEnded({4001});
        tick();
        EXPECT_EQ(launcher.ended, endsInTime ? std::vector<int>{} : std::vector<int>{4001});
        emulator.sent.clear();
        launcher.ended.clear();
        // Reset so the next launchZanac is again process 4001, the pid its socket is registered
        // under.
        launcher.nextPid = 4001;
    }
    // A launch after the stop does not make the stopped game's time limit forgotten.
    launchZanac();
    form->resumeGames.setChecked(false);
    form->stopGame.click();
    // A new launch before the limit does not cancel the stopped game's timer: 4001 is still ended
    // after StopTicks.
    form->startknop.click();
    tick(RunningGame::StopTicks);
    EXPECT_EQ(launcher.ended, std::vector<int>{4001});
}

TEST_F(RunningGameTest, PauseAndContinueFollowTheGamesAnswerAndFailuresAreShownInItsWords)
{
    launchZanac();
    form->pauseGame.click();
    // The check mark and the status follow the game's answer text, not the click.
    answer(Result::Ok, "true");
    EXPECT_TRUE(form->pauseGame.checked());
    EXPECT_EQ(form->runningLine.caption(), "Paused");
    form->pauseGame.click();
    answer(Result::Ok, "false");
    EXPECT_FALSE(form->pauseGame.checked());
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM");
    EXPECT_EQ(commands(), (std::vector<std::string>{"set pause on", "set pause off"}));

    // A long refusal shows its beginning: a dozen lines, some 600 bytes, never half a character.
    std::string manyLines, dozen;
    for (int i = 0; i < 5000; ++i)
        manyLines += "line " + std::to_string(i) + "\n";
    for (int i = 0; i < 12; ++i)
        dozen += (i ? "\n" : "") + ("line " + std::to_string(i));
    // "x" plus 299 byte pairs is 599 bytes; a 300th pair would reach byte 601, so the cut falls
    // between pairs, not inside one.
    std::string accents, cutAccents;
    for (int i = 0; i < 100000; ++i)
        accents += "\xC3\xA9";
    for (int i = 0; i < 299; ++i)
        cutAccents += "\xC3\xA9";
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case { Result result; std::string text; std::string error; };
    // NoAnswer text follows "The game does not answer:"; a refusal follows "openMSX:" with its
    // trailing newline dropped.
    for (const auto& c : {Case{Result::NoAnswer, "no answer within 3 seconds",
                               "The game does not answer: no answer within 3 seconds"},
                          Case{Result::Refused, "machine is busy\n", "openMSX: machine is busy"},
                          Case{Result::Refused, manyLines, "openMSX: " + dozen + ellipsis},
                          Case{Result::Refused, "x" + accents, "openMSX: x" + cutAccents + ellipsis}}) {
        dialogs.shown.clear();
        form->resetGame.click();
        answer(c.result, c.text);
        EXPECT_EQ(dialogs.errors(), std::vector<std::string>{c.error});
    }
}

TEST_F(RunningGameTest, ADiskPlacedWhileTheGameRunsGoesIntoItsDriveAndACartridgeOnlyIntoTheStatusLine)
{
    launchZanac();
    // The disk dropped on drive A is sent at once, with its spaces and brackets escaped by
    // backslashes.
    form->dropFile(DropTarget::DriveA, "/GAMES/My Disk[1].dsk");
    form->Button3Click(); // drive B keeps its default: nothing to send
    // The second and third commands then put the default disk in drive A and the dropped disk in
    // drive B.
    form->BitBtn2Click();
    EXPECT_EQ(commands(), (std::vector<std::string>{"diska /GAMES/My\\ Disk\\[1\\].dsk",
                                                    "diska /FRONT/disks/drivea.dsk",
                                                    "diskb /GAMES/My\\ Disk\\[1\\].dsk"}));
    // Drive B now holds a disk, so this click sends drive B's default.
    form->Button3Click();
    EXPECT_EQ(commands().back(), "diskb /FRONT/disks/driveb.dsk");
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM");

    // A cartridge change sends nothing, as the count stays at four, and only changes the status.
    form->dropFile(DropTarget::Slot2, "/GAMES/KNIGHT.ROM");
    EXPECT_EQ(emulator.sent.size(), 4u);
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM (cartridges change at the next start)");
}

TEST_F(RunningGameTest, AMachineWithoutADiskDriveIsNamedOnceAndGetsNoMoreDisks)
{
    launchZanac();
    form->dropFile(DropTarget::DriveA, "/GAMES/My Disk[1].dsk");
    // A refusal naming the diska command marks the machine as having no disk drive.
    answer(Result::Refused, "invalid command name \"diska\"\n");
    EXPECT_EQ(dialogs.errors(),
              std::vector<std::string>{"The running game's machine has no disk drive, so My Disk[1].dsk cannot go "
                                       "into it. Disk games need a machine with a disk drive, named in "
                                       "emulator/machines.txt (Emulator > Machines…)."});
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM (no disk drive)");
    // After that refusal, a further disk button sends nothing.
    form->Button1Click();
    EXPECT_EQ(emulator.sent.size(), 1u);
}

TEST_F(RunningGameTest, WhatTheBridgeLeftOutShowsInTheStatusLineOnceTheGameAnswers)
{
    // Only lines that begin with "Said:" count, so the last line adds nothing. With two entries,
    // each is cut at its first colon and the two are joined by a semicolon.
    files.addFile(path("emulator/bridge.log"),
                  "Starting: /usr/bin/openmsx -machine C-BIOS_MSX2 -carta /GAMES/ZANAC.ROM\n"
                  "Said: SCC left out: both slots hold cartridges. The machine has two cartridge slots\n"
                  "Said: PC sound card ignored: openMSX plays through the desktop's sound. You chose \"Adlib\" (-sound 2)\n"
                  "openMSX's own words. Said: nothing\n");
    started();
    form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
    form->startknop.click();
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM") << "the log may be an older launch's";
    emulator.sockets[4001] = "/run/socket.4001";
    // The log is read only once the socket is found, so the status changes on this tick.
    tick();
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM (SCC left out; PC sound card ignored)");

    // A lone entry keeps its text up to the first full stop, colon included.
    files.addFile(path("emulator/bridge.log"), "Said: SCC left out: both slots hold cartridges. The machine has two\n");
    form->startknop.click();
    emulator.sockets[4002] = "/run/socket.4002";
    tick();
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM (SCC left out: both slots hold cartridges)");
}

TEST_F(RunningGameTest, OnAMachineWithoutADriveTheStatusNamesTheCartridgeThatRunsAndItsCover)
{
    struct Case { const char* drive; const char* line; };
    for (const Case& c : {Case{"diska", "Running: My Disk[1].dsk"}, Case{"", "Running: ZANAC.ROM (no disk drive)"}}) {
        SCOPED_TRACE(c.drive);
        // With driveCommand "diska" the disk is taken, so the status names the disk; with an empty
        // one the cartridge is named and the machine is marked driveless.
        emulator.driveCommand = c.drive;
        started();
        form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
        form->dropFile(DropTarget::DriveA, "/GAMES/My Disk[1].dsk");
        // Each pass restarts the form and resets nextPid, so the launch is again 4001 and its
        // socket is found.
        launcher.nextPid = 4001;
        form->startknop.click();
        emulator.sockets[4001] = "/run/socket.4001";
        tick();
        EXPECT_EQ(form->runningLine.caption(), c.line);
        EXPECT_EQ(form->takeCover.enabled(), c.drive == std::string("diska"));
        // The cartridge picked again: the cover command follows the game that runs.
        form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
        EXPECT_EQ(form->takeCover.enabled(), c.drive == std::string());
    }
}

TEST_F(RunningGameTest, TheScreenBecomesANewBitmapThatTheSelectedGamesRecordNames)
{
    // The seeded record names ZANAC.ROM and none.bmp; taking the cover replaces that image name.
    launchZanac({{"Rom", "Zanac", "ZANAC.ROM", "", "", "", "MSX2", "", "", "none.bmp", ""}});
    // Another game's picture has the name first (in another letter case): it stays.
    files.addFile(path("images/zanac.bmp"), "BM other");
    ASSERT_TRUE(form->takeCover.enabled());
    form->takeCover.click();
    EXPECT_EQ(commands(), std::vector<std::string>{"(screenshot)"});
    // The screen is stored as a new bitmap under ZANAC2.bmp, because zanac.bmp already exists in
    // another case; the record's Imagename and the shown picture follow it.
    answer(Result::Ok, "\x89PNG screen");
    EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front();
    EXPECT_EQ(files.files.at(path("images/zanac.bmp")), "BM other");
    EXPECT_EQ(files.files.at(path("images/ZANAC2.bmp")), "BM screen");
    EXPECT_EQ(table.field(Field::Imagename), "ZANAC2.bmp");
    EXPECT_EQ(form->gamepic.file(), path("images/ZANAC2.bmp"));

    // Another selected game: no cover from this one's screen.
    form->dropFile(DropTarget::Slot1, "/GAMES/KNIGHT.ROM");
    EXPECT_FALSE(form->takeCover.enabled());

    struct Case { Result result; std::string picture; bool writable; const char* error; };
    // Neither failure changes the record, which keeps ZANAC2.bmp; the next free name would be
    // ZANAC3.bmp.
    for (const auto& c : {Case{Result::Ok, "not a picture", true,
                               "Cannot save the picture: the emulator's screen picture cannot be read."},
                          Case{Result::Ok, "\x89PNG unwritten", false, "Cannot save the picture: /FRONT/images/ZANAC3.bmp "
                                                             "cannot be written."}}) {
        form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
        dialogs.shown.clear();
        // With failWrites the fake file system refuses every write.
        files.failWrites = !c.writable;
        form->takeCover.click();
        answer(c.result, c.picture);
        EXPECT_EQ(dialogs.errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(table.field(Field::Imagename), "ZANAC2.bmp");
    }
}

/// The hexadecimal bytes the launch file writes for `bytes`.
std::string hexOf(std::string_view bytes)
{
    // Two lowercase hex digits per byte, high nibble first: byte 0x4A gives "4a".
    std::string out;
    for (const unsigned char byte : bytes) {
        out += "0123456789abcdef"[byte >> 4];
        out += "0123456789abcdef"[byte & 0xF];
    }
    return out;
}

class SaveStateTest : public RunningGameTest {
protected:
    // TZ is fixed to UTC so state captions formatted from local time come out the same on any
    // host.
    SaveStateTest()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        files.addDirectory("/states");
        for (const char* disk : {"Aleste (Disk 1 of 3).dsk", "Aleste (Disk 2 of 3).dsk", "Aleste (Disk 4 of 4).dsk"})
            files.addFile(std::string("/GAMES/") + disk);
    }
    // The state name prefix derived from ZANAC.ROM's path.
    const std::string stem = gameStateStem("/GAMES/ZANAC.ROM");
    /// The launch file's resume as the bridge reads it: "load" and "pool", hexadecimal.
    std::string launchResume() const
    {
        // Everything from the "load" key onward, so checks can anchor at its start.
        const std::string text = files.files.at(path("emulator/launch.json"));
        return text.substr(text.find("\"load\""));
    }
    /// The resume stem of ZANAC.ROM launched with the window's line as it is now.
    std::string zanacResumeStem() const
    {
        // Resume stems depend on the line as well as the game, so the stem is computed from the
        // current edit text.
        return resumeStem(stem, resumeLine(form->editline.text(), "/GAMES/ZANAC.ROM"));
    }
};

TEST_F(SaveStateTest, EachCommandSendsItsScriptToTheRunningGame)
{
    // Two states of the game: loadStates[0] loads the one with the higher number.
    files.addFile("/states/" + stem + "-1796821500.oms");
    files.addFile("/states/" + stem + "-1796825100.oms");
    struct Case {
        const char* what;
        std::function<void(TForm1&)> act;
        std::function<std::string(const std::string& resume)> command;
    };
    const Case cases[] = {
        {"save", [](TForm1& f) { f.saveState.click(); }, [&](const std::string&) { return saveStateScript(stem); }},
        {"load the newest", [](TForm1& f) { f.loadStates[0].click(); },
         [&](const std::string&) { return "loadstate " + stem + "-1796825100"; }},
        {"stop, saving where it was", [](TForm1& f) { f.stopGame.click(); },
         [&](const std::string& resume) { return saveStateScript(resume, resumeKind(stem)); }},
        {"next disk", [](TForm1& f) { f.nextDisk.click(); },
         [](const std::string&) { return std::string("diska /GAMES/Aleste\\ (Disk\\ 2\\ of\\ 3).dsk"); }},
        {"previous disk", [](TForm1& f) { f.previousDisk.click(); }, [](const std::string&) { return std::string(); }},
    };
    // Each case launches again, with disk 1 of 3 in drive A and ZANAC.ROM reselected, then clears
    // what the launch sent and showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launchZanac();
        const std::string resume = zanacResumeStem();
        form->dropFile(DropTarget::DriveA, "/GAMES/Aleste (Disk 1 of 3).dsk");
        form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
        emulator.sent.clear();
        emulator.waiting.clear();
        dialogs.shown.clear();
        EventGate(dialogs).run([&] { c.act(*form); });
        const std::string expected = c.command(resume);
        EXPECT_EQ(commands(), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
        // Disk 1 has no lower number in its set, so previous disk sends nothing and says why.
        if (expected.empty()) {
            EXPECT_EQ(dialogs.errors(), std::vector<std::string>{
                                            "There is no previous disk of Aleste (Disk 1 of 3).dsk's set in its folder."});
        }
        // Ending 4001 and resetting nextPid lets the next case's launch be 4001 again.
        form->emulatorEnded({4001});
        launcher.nextPid = 4001;
    }
    // The menu lists the game's states, newest first, by their time; no other game's.
    launchZanac();
    EXPECT_EQ(form->loadStates[0].caption(), "9 Dec 14:05");
    EXPECT_EQ(form->loadStates[1].caption(), "9 Dec 13:05");
    // Only two states of this game exist, so the third item is hidden.
    EXPECT_FALSE(form->loadStates[2].visible());
}

TEST_F(SaveStateTest, StopSavesWhereTheGameWasThenEndsItWhateverTheSaveAnswers)
{
    struct Case { Result result; const char* text; std::vector<std::string> errors; };
    // Whatever the save answers, exit follows; only a failed or unanswered save shows an error.
    const Case cases[] = {
        {Result::Ok, "fern-x", {}},
        {Result::Refused, "Error writing: No space left on device\n",
         {"The game was stopped without saving where it was. openMSX: Error writing: No space left on device"}},
        {Result::NoAnswer, "no answer within 3 seconds",
         {"The game was stopped without saving where it was: it did not answer (no answer within 3 seconds)."}},
    };
    for (const Case& c : cases) {
        launchZanac();
        form->stopGame.click();
        EXPECT_FALSE(form->stopGame.enabled()) << "one stop at a time";
        answer(c.result, c.text);
        EXPECT_EQ(commands().back(), "exit");
        EXPECT_EQ(dialogs.errors(), c.errors);
        tick(RunningGame::StopTicks);
        EXPECT_EQ(launcher.ended, std::vector<int>{4001}) << "ended when it does not end by itself";
        form->emulatorEnded({4001});
        emulator.sent.clear();
        emulator.waiting.clear();
        launcher.ended.clear();
        launcher.nextPid = 4001;
    }
    // With resuming switched off, stop only ends the game.
    launchZanac();
    emulator.sent.clear();
    // The click toggles resuming off, and the switch is written at once to switches.CFG, ending in
    // CR LF.
    form->resumeGames.click();
    form->stopGame.click();
    EXPECT_EQ(commands(), std::vector<std::string>{"exit"});
    EXPECT_EQ(files.read(path("switches.CFG")), "ResumeGames=0\r\n");
}

TEST_F(SaveStateTest, ALaunchResumesOnlyFromAStateOfTodaysLineAndSaysWhy)
{
    // The line of a launch that ran ZANAC.ROM as the window starts, and an MSX1 line.
    started();
    form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
    // today is the resume line of ZANAC.ROM with the current edit; msx1 adds one option to it, as
    // a launch on another machine would.
    const std::string today = resumeLine(form->editline.text(), "/GAMES/ZANAC.ROM");
    const std::string msx1 = today + " -msx1";
    const std::string sameLine = resumeStem(stem, today) + "-1796825100";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stateFiles;
        bool afresh;
        std::string load;
        const char* status;
        /// The stem the states are kept under: the game's path's, or a moved file's old path's.
        std::string gameStem = {};
        /// The state folder is slower than a launch waits.
        bool slow = false;
    };
    // ZANAC.ROM was "/OLD/Zanac (1986).rom": moved and renamed, it is known by what openMSX loads.
    const std::string oldStem = gameStateStem("/OLD/Zanac (1986).rom");
    // The SHA-1 the fake reports for ZANAC.ROM; a moved game's record must carry it for its states
    // to count.
    const std::string sha1 = std::string(40, 'a');
    emulator.sha1s["/GAMES/ZANAC.ROM"] = sha1;
    const std::string moved = resumeStem(oldStem, today) + "-1796825100";
    const Case cases[] = {
        {"no state", {}, false, "", "Running: ZANAC.ROM"},
        {"a slow state folder", {{sameLine + ".oms", ""}}, false, "",
         "Running: ZANAC.ROM (Not resumed: its states were not read within 250 ms)", "", true},
        {"moved and renamed", {{moved + ".oms", ""}, {oldStem + ".game", gameRecordText({sha1, "/OLD/Zanac (1986).rom"})}},
         false, moved, "Running: ZANAC.ROM (Resumed from 9 Dec 14:05)", oldStem},
        {"another game's record", {{moved + ".oms", ""}, {oldStem + ".game", gameRecordText({std::string(40, 'b'), "/OLD/Zanac (1986).rom"})}},
         false, "", "Running: ZANAC.ROM"},
        {"today's line", {{sameLine + ".oms", ""}}, false, sameLine, "Running: ZANAC.ROM (Resumed from 9 Dec 14:05)"},
        {"start afresh", {{sameLine + ".oms", ""}}, true, "", "Running: ZANAC.ROM"},
        {"another machine",
         {{resumeStem(stem, msx1) + "-1796825100.oms", ""}, {resumeLineFile(resumeStem(stem, msx1)), msx1}},
         false, "", "Running: ZANAC.ROM (Not resumed: the machine changed)"},
        {"another program's state", {{"quicksave.oms", ""}, {"fern.oms", ""}}, false, "", "Running: ZANAC.ROM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state folder is cleared between cases; erase returns the next iterator, so the loop
        // advances itself only when it keeps an entry.
        for (auto it = files.files.begin(); it != files.files.end();)
            it = it->first.starts_with("/states/") ? files.files.erase(it) : std::next(it);
        for (const auto& [name, bytes] : c.stateFiles)
            files.addFile("/states/" + name, bytes);
        // slowFolder makes reading the states take longer than the 250 ms the launch waits.
        emulator.slowFolder = c.slow;
        c.afresh ? form->startAfreshClick() : form->startknop.click();
        // The key and its opening quote are 9 characters, then 2 per byte of hex, then the closing
        // quote: 10 + 2n. An empty load compares just the two quotes.
        EXPECT_EQ(launchResume().substr(0, 10 + 2 * c.load.size()), "\"load\": \"" + hexOf(c.load) + "\"");
        const std::string gameStem = c.gameStem.empty() ? stem : c.gameStem;
        // The stem written is built from the game's own stem, or from the moved game's old one.
        EXPECT_NE(files.files.at(path("emulator/launch.json")).find("\"stem\": \"" + hexOf(resumeStem(gameStem, today)) + "\""),
                  std::string::npos);
        EXPECT_EQ(form->runningLine.caption(), c.status);
        // Each case's launch is ended so the next one starts with no game running.
        form->emulatorEnded({launcher.nextPid - 1});
    }
}

TEST_F(SaveStateTest, AStateThatDoesNotLoadIsSaidOnceAndTheGameRunsAfresh)
{
    started();
    form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
    const std::string state = zanacResumeStem() + "-1796825100";
    files.addFile("/states/" + state + ".oms");
    form->startknop.click();
    emulator.sockets[4001] = "/run/socket.4001";
    tick();
    // Once the socket of a resumed launch is found, the form asks whether the resume succeeded.
    EXPECT_EQ(commands(), std::vector<std::string>{"set ::fern_resumed"});
    // An answer beginning "failed:" marks the load as failed; the state is kept aside under
    // keptAsideName, and the status says it did not resume.
    answer(Result::Ok, "failed: Cannot load state, bad file format");
    EXPECT_EQ(dialogs.errors(),
              std::vector<std::string>{"The game could not resume from its state of 9 Dec 14:05 and starts afresh; the "
                                       "state is kept aside as " + keptAsideName(state) +
                                       ".oms in /states. openMSX: Cannot load state, bad file format"});
    EXPECT_EQ(form->runningLine.caption(), "Running: ZANAC.ROM (Not resumed: its state could not be loaded)");
}

TEST_F(SaveStateTest, OpenMsxsWarningAboutALoadedStateReachesThePlayer)
{
    const std::string changed = "The content of the disk image /GAMES/QUEST.DSK has changed since the time this "
                                "savestate was created. This might result in emulation problems.";
    started();
    form->dropFile(DropTarget::Slot1, "/GAMES/ZANAC.ROM");
    const std::string state = zanacResumeStem() + "-1796825100";
    struct Case {
        const char* what;
        std::function<void()> act; ///< a state loads, and openMSX warns
    };
    const Case cases[] = {
        {"loaded from the menu",
         [&] {
             launchZanac();
             emulator.waiting.clear(); // whether it resumed is not asked here
             form->loadStates[0].click();
             // The answer carries warning text beside its result, and the warning becomes the
             // error box.
             EventGate(dialogs).run([&] { emulator.answer(EmulatorReply{Result::Ok, stem + "-1796825100", changed + "\n"}); });
         }},
        {"resumed at the start",
         [&] {
             // Of the two warnings in the bridge log, only the one about the state reaches the
             // player; the renderer warning does not.
             files.addFile(path("emulator/bridge.log"), "Starting: /usr/bin/openmsx\nwarning: Couldn't activate renderer "
                                                        "SDLGL-PP\nwarning: " + changed + "\n");
             launchZanac();
             answer(Result::Ok, "ok");
         }},
    };
    // Both states exist before the cases run: the resume stem's for the start, the plain stem's
    // for the menu.
    files.addFile("/states/" + state + ".oms");
    files.addFile("/states/" + stem + "-1796825100.oms");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"openMSX: " + changed});
        form->emulatorEnded({4001});
        launcher.nextPid = 4001;
        emulator.waiting.clear();
    }
}

TEST(SaveStateNames, OnlyOurStatesOfTheGameAreListedNewestFirst)
{
    // Only the stem, a dash, digits and .oms count. Other extensions, saving and resume names,
    // another stem and non-numeric tails are left out. The order is by number, so 999 comes last.
    const std::vector<std::string> folder = {
        "fern-0123456789abcdef-1796811900.oms", "fern-0123456789abcdef-1796815500.oms",
        "fern-0123456789abcdef-999.oms",        "fern-0123456789abcdef-1796815500.png",
        "fern-0123456789abcdef-saving.oms",     "fern-0123456789abcdef-resume-00-1796815599.oms",
        "fern-fedcba9876543210-1796819999.oms", "quicksave.oms", "fern-0123456789abcdef-12x.oms"};
    EXPECT_EQ(statesOf(folder, "fern-0123456789abcdef"),
              (std::vector<std::string>{"fern-0123456789abcdef-1796815500", "fern-0123456789abcdef-1796811900",
                                        "fern-0123456789abcdef-999"}));
    EXPECT_NE(gameStateStem("/GAMES/A.ROM"), gameStateStem("/GAMES/B.ROM"));
    // The stem is "fern-" followed by the path's stable key, so different paths get different
    // stems.
    EXPECT_EQ(gameStateStem("/GAMES/A.ROM"), "fern-" + stableKey("/GAMES/A.ROM"));
    EXPECT_EQ(stableKey(""), "cbf29ce484222325");
}

TEST(SaveStateNames, EachGameCountsItsStatesAndTheNewestNamesItsPicture)
{
    const std::string a = "fern-0123456789abcdef", b = "fern-fedcba9876543210";
    // Here resume states count with plain ones, while saving, unloadable, .png and .game names and
    // a short key do not. The newest is the highest time, and picture is set because a .png of
    // that newest exists.
    const auto games = statesByGame({a + "-1796821500.oms", a + "-resume-11-1796825100.oms",
                                     a + "-resume-11-1796825100.png", a + "-saving.oms", a + "-unloadable-11-1.oms",
                                     b + "-1796821500.oms", b + "-1796821500.png", b + "-999.oms", "quicksave.oms",
                                     "fern-x-1.oms", b + ".game"});
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games.at(a).count, 2u);
    EXPECT_EQ(games.at(a).newest, a + "-resume-11-1796825100");
    EXPECT_TRUE(games.at(a).picture);
    EXPECT_EQ(games.at(b).count, 2u);
    EXPECT_EQ(games.at(b).newest, b + "-1796821500");
    EXPECT_TRUE(games.at(b).picture);
}

TEST(SaveStateNames, TheNextDiskIsTheNearestNumberOfTheSameSetInEitherDirection)
{
    // Only names of the same pattern count, so the "Other" disk is left out. Missing numbers are
    // skipped, so 4 follows 2 and 3 follows 1, and the "of" total is ignored. Stepping below 1, or
    // a name without a disk number, gives nullopt.
    const std::vector<std::string> folder = {"Aleste (Disk 1 of 3).dsk", "Aleste (Disk 2 of 3).dsk",
                                             "Aleste (Disk 4 of 3).dsk", "Other (Disk 3 of 3).dsk",
                                             "Snatcher - Disk 1.dsk",   "Snatcher - Disk 3.dsk"};
    struct Case { const char* disk; int step; std::optional<std::string> next; };
    for (const Case& c : {Case{"/G/Aleste (Disk 1 of 3).dsk", 1, "/G/Aleste (Disk 2 of 3).dsk"},
                          Case{"/G/Aleste (Disk 2 of 3).dsk", 1, "/G/Aleste (Disk 4 of 3).dsk"},
                          Case{"/G/Aleste (Disk 4 of 3).dsk", -1, "/G/Aleste (Disk 2 of 3).dsk"},
                          Case{"/G/Aleste (Disk 1 of 3).dsk", -1, std::nullopt},
                          Case{"/G/Snatcher - Disk 1.dsk", 1, "/G/Snatcher - Disk 3.dsk"},
                          Case{"/G/Zanac.dsk", 1, std::nullopt}})
        EXPECT_EQ(neighbourDisk(c.disk, folder, c.step), c.next) << c.disk << " " << c.step;
}

TEST(CoverPictureName, FitsTheRecordAsAPlainFileNameAndNeverTakesAnotherPicturesName)
{
    struct Case { const char* medium; std::vector<std::string> taken; const char* name; };
    // Spaces become underscores and the name is cut to 16 characters; when taken, a number from 2
    // is appended, or replaces the end when the name is already 16 long. Leading dashes, shell
    // punctuation and high bytes are dropped, and an empty result becomes "cover".
    const Case cases[] = {
        {"Zanac.rom", {}, "Zanac.bmp"},
        {"Zanac.rom", {"Zanac.bmp", "Zanac2.bmp"}, "Zanac3.bmp"},
        {"Metal Gear 2 - Solid Snake.rom", {}, "Metal_Gear_2_-_S.bmp"},
        {"Metal Gear 2 - Solid Snake.rom", {"Metal_Gear_2_-_S.bmp"}, "Metal_Gear_2_-_2.bmp"},
        {"--$(rm -rf ~);`x`.dsk", {}, "rm_-rf_x.bmp"},
        {"caf\xE9.rom", {}, "caf.bmp"},
        {"\xE9\xE9.rom", {}, "cover.bmp"},
        {".rom", {"cover.bmp"}, "cover2.bmp"},
    };
    for (const auto& c : cases) {
        const auto taken = [&](const std::string& name) {
            return std::find(c.taken.begin(), c.taken.end(), name) != c.taken.end();
        };
        EXPECT_EQ(coverPictureName(c.medium, taken), c.name) << c.medium;
    }
}

} // namespace
} // namespace fern::test

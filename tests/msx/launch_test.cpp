/*
 * Tests the form's launch path: the option line from the edit is written with CR LF to the option
 * file, and the emulator is started with "@" and that file's path as its single argument, in the
 * directory the browser shows. Each test works through the fixture's fakes (files, launcher,
 * dialogs, midi, shell, played history) and reads back what they recorded. Failures come back as
 * thrown Error values. The tests check each message and how far the launch got before it, which
 * fixes the order: stop the music, write the file, then start.
 */
#include "form_fixture.h"

namespace fern::test {
namespace {

class Launch : public FormFixture {
protected:
    // Every test in this fixture begins from a form whose start-up has already run through
    // started().
    Launch() { started(); }
    // The path the launch writes and the emulator receives after "@", shared by the checks below.
    const std::string optionFile = "/FRONT/FERN.CFG";
};

TEST_F(Launch, WritesTheLineWithCrLfAndStartsTheEmulatorWithTheOptionFile)
{
    form->startknop.click();
    EXPECT_EQ(files.files.at(optionFile), form->editline.text() + "\r\n");
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, "/FRONT/emulator/fmsx-dos.exe");
    EXPECT_EQ(launcher.starts[0].arguments, std::vector<std::string>{"@/FRONT/FERN.CFG"});
    EXPECT_EQ(launcher.starts[0].workingDirectory, "/GAMES");
    // The start label shows the command as built: the program, one space, then the "@" argument.
    EXPECT_EQ(form->start.text(), "/FRONT/emulator/fmsx-dos.exe @/FRONT/FERN.CFG");
    EXPECT_EQ(form->window.frontRequests(), 1);
    EXPECT_EQ(form->songs().MusicStoppedByUser, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Launch, WithSlotOneEmptyTheFileBeginsWithABlank)
{
    // Execute1 launches too; with nothing in slot 1 the first byte written is a space rather than
    // a path.
    form->Execute1.click();
    EXPECT_EQ(files.files.at(optionFile)[0], ' ');
}

TEST_F(Launch, WritesWhatTheEditShowsEvenWhenThePlayerTypedIt)
{
    form->editline.edit("/GAMES/MINE.ROM -msx1");
    form->startknop.click();
    EXPECT_EQ(files.files.at(optionFile), "/GAMES/MINE.ROM -msx1\r\n");
}

TEST_F(Launch, LaunchingTwiceWritesTheSameFileAndStartsTwoEmulators)
{
    form->startknop.click();
    const std::string first = files.files.at(optionFile);
    form->startknop.click();
    // A second launch overwrites the file with the same content instead of appending, while the
    // launcher records a second start.
    EXPECT_EQ(files.files.at(optionFile), first);
    EXPECT_EQ(launcher.starts.size(), 2u);
}

TEST_F(Launch, ChoosingFmsxNamesTheOtherSpellingWhichIsFoundWithoutRegardToCase)
{
    // The existing file has the lowercase spelling; the chosen name differs only in case.
    files.addFile("/FRONT/emulator/fmsx-dos.exe", "#!");
    // The label keeps the chosen spelling, while the started program is the path of the file that
    // exists, so the lookup ignores case.
    form->fMSX1.click();
    EXPECT_EQ(form->EmulatorExe, "fMSX-dos.exe");
    EXPECT_TRUE(form->fMSX1.checked());
    EXPECT_FALSE(form->BrMSX1.checked());
    form->startknop.click();
    EXPECT_EQ(form->start.text(), "/FRONT/emulator/fMSX-dos.exe @/FRONT/FERN.CFG");
    EXPECT_EQ(launcher.starts[0].program, "/FRONT/emulator/fmsx-dos.exe");
}

TEST_F(Launch, BrMsxChoiceMovesTheCheckMark)
{
    // The handler is called directly because the menu item does not react; it sets the emulator
    // name and moves the check mark.
    form->BrMSX1Click();
    EXPECT_EQ(form->EmulatorExe, "BrMSX.exe");
    EXPECT_TRUE(form->BrMSX1.checked());
    EXPECT_FALSE(form->fMSX1.checked());
    form->BrMSX1.click(); // disabled in the menu: a click does nothing
    EXPECT_TRUE(form->BrMSX1.checked());
}

TEST_F(Launch, AnEmulatorThatCannotStartIsReportedAfterTheFileIsWritten)
{
    launcher.failure = "No such file or directory";
    try {
        form->startknop.click();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot start the emulator /FRONT/emulator/fmsx-dos.exe: No such file or directory");
    }
    // The option file exists although the start failed, so writing comes before starting.
    EXPECT_TRUE(files.files.count(optionFile));
    EXPECT_EQ(form->start.text(), "/FRONT/emulator/fmsx-dos.exe @/FRONT/FERN.CFG");
}

TEST_F(Launch, AnUnwritableOptionFileEndsTheLaunchBeforeTheStart)
{
    files.failWrites = true;
    try {
        form->startknop.click();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot create file /FRONT/FERN.CFG");
    }
    // The start label keeps its initial "None" and no start is recorded, yet music was already
    // stopped, so stopping comes before the write.
    EXPECT_EQ(form->start.text(), "None");
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_EQ(form->songs().MusicStoppedByUser, 1);
}

TEST_F(Launch, ALineBreakInTheLineIsRefusedAndNothingIsWritten)
{
    // Both a LF and a lone CR inside the line are refused before anything is written; either would
    // split the CR LF terminated line in the file.
    for (const char* line : {"/GAMES/A\nB.ROM -msx1", "a\rb"}) {
        form->editline.edit(line);
        EXPECT_THROW(form->startknop.click(), Error);
        EXPECT_EQ(files.files.count(optionFile), 0u);
        EXPECT_TRUE(launcher.starts.empty());
    }
}

TEST_F(Launch, StopsAPlayingSongAndGoesOnWhenNoneIsOpen)
{
    // isOpen_ makes the fake player report an open song; the second launch shows a closed player
    // does not block the start.
    midi.isOpen_ = true;
    form->startknop.click();
    EXPECT_EQ(midi.stops, 1);
    midi.isOpen_ = false;
    form->startknop.click();
    EXPECT_EQ(launcher.starts.size(), 2u);
}

TEST_F(Launch, PromptOpensATerminalInTheListedDirectory)
{
    form->Prompt1.click();
    EXPECT_EQ(shell.terminals, std::vector<std::string>{"/GAMES"});
}

TEST_F(Launch, APromptWithNoTerminalSaysWhy)
{
    shell.terminalFailure = "No terminal program could be started";
    try {
        form->Prompt1.click();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No terminal program could be started");
    }
}

TEST_F(Launch, TheEmulatorStartsInTheFolderTheBrowserShows)
{
    files.addDirectory("/media/d/ROMS");
    // After firstShown and a directory change in the list box, the start uses that directory
    // instead of /GAMES.
    form->firstShown();
    form->DirectoryListBox1.setDirectory("/media/d/ROMS");
    form->startknop.click();
    EXPECT_EQ(launcher.starts[0].workingDirectory, "/media/d/ROMS");
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

// The history gets the player's own media of each launch (never the blank default disks), and
// how the emulator ended; a launch that could not start is no launch.
TEST_F(Launch, EachLaunchGivesTheHistoryThePlayersMediaAndTheEmulatorsEnd)
{
    // The four games exist on the fake disk, so every drop below names a real file.
    for (const char* game : {"/GAMES/A.ROM", "/GAMES/B.ROM", "/GAMES/C.DSK", "/GAMES/D.DSK"})
        files.addFile(game);
    struct Case {
        std::vector<std::pair<DropTarget, const char*>> drops;
        std::vector<std::string> media;
    };
    // Drops accumulate across cases, so each expected list holds what earlier cases placed; the
    // first case has no drops and records an empty list, the default disks not counting.
    const Case cases[] = {
        {{}, {}},
        {{{DropTarget::Slot1, "/GAMES/A.ROM"}}, {"/GAMES/A.ROM"}},
        {{{DropTarget::Slot2, "/GAMES/B.ROM"}, {DropTarget::DriveB, "/GAMES/D.DSK"}},
         {"/GAMES/A.ROM", "/GAMES/B.ROM", "/GAMES/D.DSK"}},
        {{{DropTarget::DriveA, "/GAMES/C.DSK"}}, {"/GAMES/A.ROM", "/GAMES/B.ROM", "/GAMES/C.DSK", "/GAMES/D.DSK"}},
    };
    for (const Case& c : cases) {
        for (const auto& [target, path] : c.drops)
            form->dropFile(target, path);
        played.launches.clear();
        form->startknop.click();
        ASSERT_EQ(played.launches.size(), 1u);
        EXPECT_EQ(played.launches[0].media, c.media);
        // The history's pid is the one the launcher handed out last, nextPid minus one.
        EXPECT_EQ(played.launches[0].pid, launcher.nextPid - 1);
    }
    // The end is passed to the history unchanged.
    form->emulatorEnded({4001, 1, 0});
    EXPECT_EQ(played.ends, (std::vector<Ended>{{4001, 1, 0}}));

    played.launches.clear();
    // A start that fails adds nothing to the history.
    launcher.failure = "gone";
    EXPECT_THROW(form->startknop.click(), Error);
    EXPECT_TRUE(played.launches.empty());
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

// The "&Games" menu offers the ten games launched last, each by its digit, and picks one as the
// library does: a cartridge to slot 1, a disk to drive A.
TEST_F(Launch, TheGamesMenuListsTheTenLaunchedLastAndPicksOneAsTheLibraryDoes)
{
    // Eleven games, A, R&D and G3 to G11, so one more than the menu holds; the flag is true for
    // the cartridges, which go to slot 1, and false for the disk, which goes to drive A.
    std::vector<RecentGame> games{{"/GAMES/A.ROM", true}, {"/GAMES/R&D.DSK", false}};
    for (int i = 3; i <= 11; ++i)
        games.push_back({"/GAMES/G" + std::to_string(i) + ".ROM", true});
    for (const auto& game : games)
        files.addFile(game.path);
    form->showRecentGames(games);
    const auto items = form->recentGameItems();
    EXPECT_EQ(items[0]->caption(), "&1 A.ROM");
    // The ampersand in the name is doubled so the caption shows it instead of taking it as an
    // accelerator mark.
    EXPECT_EQ(items[1]->caption(), "&2 R&&D.DSK");
    // The tenth item gets the digit 0, after 1 to 9; the eleventh game is left out.
    EXPECT_EQ(items[9]->caption(), "&0 G10.ROM");
    EXPECT_TRUE(items[9]->visible());

    items[1]->click();
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/R&D.DSK");
    items[0]->click();
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/A.ROM");
    EXPECT_TRUE(launcher.starts.empty()) << "picked, not started";

    // A shorter list reuses the same item objects: the first shows the new game and every other
    // item is hidden.
    form->showRecentGames({games[2]});
    EXPECT_EQ(items[0]->caption(), "&1 G3.ROM");
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_FALSE(items[i]->visible()) << i;
}

} // namespace
} // namespace fern::test

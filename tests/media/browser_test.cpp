/*
 * Drives the file browser of the main form through a fixture that fills a fake file system: a
 * `/GAMES` folder with mixed-case game files, a text file, a hidden file, an entry that is not a
 * plain file, a visible and a hidden subfolder. Each test calls `show()` first, which starts the
 * form and runs its first-shown handler, then picks files, filters, folders and volumes and checks
 * the slot and drive paths, the labels and the command line. The tests also check the free
 * file-mask and name-order helpers directly. A second fixture steps the window through its three
 * view heights and the picture-click sequence that reveals the second toggle button.
 */
#include "form_fixture.h"

namespace fern::test {
namespace {

class Browser : public FormFixture {
protected:
    Browser()
    {
        // Two of these six names must never be listed: `notes.txt` fails both masks and
        // `.hidden.rom` is hidden. The other four are told apart only by case, so they check the
        // case-insensitive sort.
        for (const char* name : {"KNIGHT.ROM", "aleste.rom", "Zanac.Rom", "GAME.DSK", "notes.txt", ".hidden.rom"})
            files.addFile(std::string("/GAMES/") + name);
        files.addDirectory("/GAMES/Konami");
        files.addDirectory("/GAMES/.cache");
        files.addFile("/GAMES/Konami/NEMESIS.ROM");
        // Added to `others` and not as a file, so the browser must leave it out even though its
        // name matches `*.rom`.
        files.others.insert("/GAMES/broken.rom");
    }
    void show()
    {
        // Order matters: the form must be started before `firstShown` fills the lists for the
        // first time.
        started();
        form->firstShown();
    }
    int indexOf(const std::string& name) const
    {
        const auto& items = form->FileListBox1.items();
        // Yields `items.size()` when the name is absent, so an absent name gives an index one past
        // the end.
        return static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin());
    }
    void pick(const std::string& name) { form->FileListBox1.select(indexOf(name)); }
    void filter(int index) { form->FilterComboBox1.choose(index); }
};

TEST_F(Browser, ListsOrdinaryVisibleMatchingFilesSortedWithoutRegardToCase)
{
    show();
    // Only three of the six files are left: the text file, the hidden file, the non-file entry and
    // both folders drop out. The rest sort as aleste, KNIGHT, Zanac, ignoring case.
    EXPECT_EQ(form->FileListBox1.items(), (std::vector<std::string>{"aleste.rom", "KNIGHT.ROM", "Zanac.Rom"}));
    // Filter index 1 is the disk mask, so only the `.dsk` image is left.
    filter(1);
    EXPECT_EQ(form->FileListBox1.items(), std::vector<std::string>{"GAME.DSK"});
}

TEST_F(Browser, FirstFillWithNothingSelectedLeavesSlotOneEmpty)
{
    show();
    // With nothing picked, the rom mask stands in as the current medium and as the name field, and
    // the list keeps no selection.
    EXPECT_EQ(form->editname.text(), "*.rom");
    EXPECT_EQ(form->media().CurrentMedium, "*.rom");
    EXPECT_EQ(form->slotatext.caption(), "None");
    EXPECT_EQ(form->media().SlotAPath, "");
    EXPECT_EQ(form->FileListBox1.itemIndex(), -1);
}

TEST_F(Browser, PickingARomFillsSlotOneAndRebuildsTheLine)
{
    show();
    pick("KNIGHT.ROM");
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/KNIGHT.ROM");
    EXPECT_EQ(form->slotatext.caption(), "KNIGHT.ROM");
    EXPECT_EQ(form->media().CurrentMedium, "KNIGHT.ROM");
    EXPECT_EQ(form->editname.text(), "KNIGHT.ROM");
    // `rfind(prefix, 0) == 0` is a prefix test: the slot path must lead the line, directly
    // followed by the drive A switch.
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM -diska", 0), 0u);
}

TEST_F(Browser, ASecondRomReplacesTheFirstAndLeavesSlotTwo)
{
    show();
    pick("KNIGHT.ROM");
    // Moves KNIGHT.ROM into slot two. The two later picks then replace slot one twice and leave
    // slot two alone.
    form->BitBtn1.click();
    pick("aleste.rom");
    pick("Zanac.Rom");
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/Zanac.Rom");
    // A move stores slot two's path with a leading blank, which is why the value starts with a
    // space.
    EXPECT_EQ(form->media().SlotBPath, " /GAMES/KNIGHT.ROM");
}

TEST_F(Browser, PickingTheSelectedFileAgainRunsNothing)
{
    show();
    pick("KNIGHT.ROM");
    // The sentinel shows whether a second select of the same item rebuilt the line: any rebuild
    // would overwrite it.
    form->editline.setText("untouched");
    pick("KNIGHT.ROM");
    EXPECT_EQ(form->editline.text(), "untouched");
}

TEST_F(Browser, ChangingFolderKeepsAFilledSlotAndRebuilds)
{
    show();
    pick("KNIGHT.ROM");
    // The sentinel must be replaced after the folder change, which shows the change rebuilt the
    // line even though the slot kept its cartridge.
    form->editline.setText("stale");
    form->DirectoryListBox1.setDirectory("/GAMES/Konami");
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/KNIGHT.ROM");
    EXPECT_EQ(form->media().CurrentMedium, "KNIGHT.ROM");
    EXPECT_NE(form->editline.text(), "stale");
    EXPECT_EQ(form->FileListBox1.items(), std::vector<std::string>{"NEMESIS.ROM"});
}

TEST_F(Browser, ChangingFolderWithAnEmptySlotLeavesItEmpty)
{
    show();
    form->DirectoryListBox1.setDirectory("/GAMES/Konami");
    EXPECT_EQ(form->media().SlotAPath, "");
    EXPECT_EQ(form->media().CurrentMedium, "*.rom");
    EXPECT_EQ(form->slotatext.caption(), "None");
}

TEST_F(Browser, DiskFilterWithTheDefaultDriveAResetsBothDrives)
{
    show();
    // The drive B path and label are set by hand so the test can see the disk filter reset them.
    form->media().DiskBPath = "/GAMES/OTHER.DSK";
    form->diskbtext.setCaption("OTHER.DSK");
    filter(1);
    EXPECT_EQ(form->media().CurrentMedium, "*.dsk");
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->media().DiskBPath, "/FRONT/disks/driveb.dsk");
    EXPECT_EQ(form->diskbtext.caption(), "driveb.dsk");
}

TEST_F(Browser, DiskFilterWithAChosenImageChangesOnlyTheListAndExplainsWithTips)
{
    show();
    filter(1);
    // The image goes to drive A. The later switch back to the rom filter, with slot one empty,
    // makes `*.rom` the current medium again.
    pick("GAME.DSK");
    filter(0);
    // Turns tips on, so the next filter change must fill the tips memo with the disk explanation.
    form->Showtips1.click();
    // Drive A now holds a chosen image, so this second disk filter leaves both drives as they are.
    filter(1);
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/GAME.DSK");
    EXPECT_EQ(form->diskatext.caption(), "GAME.DSK");
    EXPECT_EQ(form->media().CurrentMedium, "*.rom") << "set when the rom filter came back with slot 1 empty";
    EXPECT_EQ(tips.Memo1.lines(),
              (std::vector<std::string>{"MSX-Roms are cartridge images.", "MSX-Disks are floppy images.",
                                        "The extension used for these images", "are <filename>.dsk and <filename>.rom",
                                        "Floppydisk images which contain more", "then 1 disk can be selected by pressing",
                                        "CTRL+1..9 during MSX emulation.", "", "Remember:",
                                        "A catridge always overrules the diskdrive!"}));
}

TEST_F(Browser, DiskAndCartridgeBothReachTheLine)
{
    show();
    pick("KNIGHT.ROM");
    filter(1);
    pick("GAME.DSK");
    EXPECT_EQ(form->media().CurrentMedium, "GAME.DSK");
    // Both the cartridge and the disk image must reach the line in order: cartridge first, then
    // the drive A switch with the image, then the drive B switch.
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM -diska /GAMES/GAME.DSK -diskb", 0), 0u);
}

TEST_F(Browser, DiskArgumentSurvivesTheFirstFill)
{
    // Builds the form with a disk image as its argument and calls `FormCreate` and `firstShown`
    // itself in place of `show()`, so the first fill runs after the argument has been placed.
    make({"/GAMES/GAME.DSK"});
    form->FormCreate();
    form->firstShown();
    EXPECT_EQ(form->media().CurrentMedium, "*.rom");
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/GAME.DSK");
}

TEST_F(Browser, FullFileNameAddsNoSecondSeparatorAtARoot)
{
    files.addFile("/media/d/ROOT.ROM");
    show();
    // The folder is given with a trailing separator. The expected path has a single `/` between
    // folder and name, so the join must not add a second one.
    form->DirectoryListBox1.setDirectory("/media/d/");
    form->FileListBox1.select(0);
    EXPECT_EQ(form->media().SlotAPath, "/media/d/ROOT.ROM");
}

TEST_F(Browser, DirectoryListShowsAncestorsThenVisibleSubfolders)
{
    show();
    // Three rows are expected: the ancestors `/` and `GAMES`, then only the visible subfolder
    // `Konami`, because `.cache` is hidden.
    const auto& items = form->DirectoryListBox1.items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].caption, "/");
    EXPECT_EQ(items[1].caption, "GAMES");
    EXPECT_EQ(items[2].caption, "Konami");
    EXPECT_EQ(items[2].path, "/GAMES/Konami");
    EXPECT_EQ(form->DirectoryListBox1.currentIndex(), 1);
    // Opening row 2 moves into the subfolder and opening row 0 goes up to the root. Both are
    // checked through the file list's folder.
    form->DirectoryListBox1.open(2);
    EXPECT_EQ(form->FileListBox1.directory(), "/GAMES/Konami");
    form->DirectoryListBox1.open(0);
    EXPECT_EQ(form->FileListBox1.directory(), "/");
}

TEST_F(Browser, ChoosingAVolumeReturnsToItsLastFolderElseItsRoot)
{
    files.addDirectory("/media/d/MSX");
    show();
    EXPECT_EQ(form->DriveComboBox1.itemIndex(), 0);
    form->DriveComboBox1.choose(1);
    // Volume 1 has not been visited yet, so choosing it goes to its root.
    EXPECT_EQ(form->FileListBox1.directory(), "/media/d");
    form->DirectoryListBox1.setDirectory("/media/d/MSX");
    form->DriveComboBox1.choose(0);
    // Each volume remembers the last folder shown on it: `/` comes back to `/GAMES` and `/media/d`
    // comes back to `/media/d/MSX`.
    EXPECT_EQ(form->FileListBox1.directory(), "/GAMES");
    form->DriveComboBox1.choose(1);
    EXPECT_EQ(form->FileListBox1.directory(), "/media/d/MSX");
}

TEST_F(Browser, TheDriveListAlsoHoldsOurGamesFolderAndTheArgumentsFolder)
{
    files.addFile("/FRONT/games/ferntitle.rom");
    files.addFile("/media/d/MSX/A B.rom");
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> places;
    };
    // The first three places are always present. The folder of the argument is added as a fourth
    // only when the argument names a game file. A relative argument is read against `/GAMES`, so
    // `Konami/NEMESIS.ROM` adds `/GAMES/Konami`. An argument inside `/FRONT/games` adds nothing
    // new, because that folder is already listed, and `notes.txt` adds nothing either.
    const Case cases[] = {
        {{}, {"/", "/media/d", "/FRONT/games"}},
        {{"/media/d/MSX/A B.rom"}, {"/", "/media/d", "/FRONT/games", "/media/d/MSX"}},
        {{"Konami/NEMESIS.ROM"}, {"/", "/media/d", "/FRONT/games", "/GAMES/Konami"}},
        {{"/FRONT/games/ferntitle.rom"}, {"/", "/media/d", "/FRONT/games"}},
        {{"/GAMES/notes.txt"}, {"/", "/media/d", "/FRONT/games"}},
    };
    for (const Case& c : cases) {
        // Restarted with each case's arguments, so the drive list of one case does not carry over
        // into the next.
        started(c.arguments);
        form->firstShown();
        EXPECT_EQ(form->DriveComboBox1.items(), c.places) << c.places.back();
    }
    // After the loop, item 2 is `/FRONT/games`, which must list only the title rom put there.
    form->DriveComboBox1.choose(2);
    EXPECT_EQ(form->FileListBox1.directory(), "/FRONT/games");
    EXPECT_EQ(form->FileListBox1.items(), std::vector<std::string>{"ferntitle.rom"});
}

TEST_F(Browser, UnreadableOrVanishedFoldersLeaveUsableEmptyLists)
{
    files.unreadable.insert("/GAMES/Konami");
    show();
    form->DirectoryListBox1.setDirectory("/GAMES/Konami");
    EXPECT_TRUE(form->FileListBox1.items().empty());
    // The file list of the unreadable folder is empty, but the ancestor rows stay so the user can
    // still go back up.
    EXPECT_EQ(form->DirectoryListBox1.items().size(), 3u) << "the way back up stays";
    form->DirectoryListBox1.open(1);
    // The current folder vanishes after it was read. A refresh must then empty the list without
    // raising any dialog.
    files.remove("/GAMES");
    form->Refresh1.click();
    EXPECT_TRUE(form->FileListBox1.items().empty());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Browser, RefreshShowsFilesAddedSinceTheLastRead)
{
    show();
    files.addFile("/GAMES/NEW.ROM");
    // The list is not reread on its own, so the name is absent and the index is the list size, 3.
    // After the refresh it sorts between KNIGHT.ROM and Zanac.Rom, at index 2.
    EXPECT_EQ(indexOf("NEW.ROM"), 3);
    form->Refresh1.click();
    EXPECT_EQ(indexOf("NEW.ROM"), 2);
}

TEST_F(Browser, FilesNamedLikeTheMasksAreChosenLikeAnyOther)
{
    files.addFile("/GAMES/*.rom");
    files.addFile("/GAMES/*.dsk");
    show();
    pick("KNIGHT.ROM");
    // Clears the dialogs raised by the first pick, so exactly one lookup dialog is expected for
    // the file named `*.rom`.
    dialogs.shown.clear();
    pick("*.rom");
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/*.rom");
    EXPECT_EQ(form->slotatext.caption(), "*.rom");
    EXPECT_EQ(form->media().CurrentMedium, "*.rom");
    ASSERT_EQ(dialogs.shown.size(), 1u) << "looked up";
    EXPECT_EQ(dialogs.shown[0].text, "Game not found! Add to database?");
    EXPECT_EQ(form->editline.text().rfind("/GAMES/*.rom -diska", 0), 0u);

    filter(1);
    // Drive B gets an image first, so the test can check that picking the file named `*.dsk` for
    // drive A leaves drive B's disk in place.
    form->media().placeInDriveB("/GAMES/GAME.DSK", "GAME.DSK");
    pick("*.dsk");
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/*.dsk");
    EXPECT_EQ(form->diskatext.caption(), "*.dsk");
    EXPECT_EQ(form->media().DiskBPath, "/GAMES/GAME.DSK") << "drive B keeps its disk";
    EXPECT_NE(form->editline.text().find(" -diska /GAMES/*.dsk -diskb /GAMES/GAME.DSK "), std::string::npos);
}

TEST_F(Browser, NamesWithBlanksQuotesAndOtherBytesPassUnchanged)
{
    // The name holds an apostrophe, double quotes, blanks and non-ASCII bytes. Path and label must
    // hold them byte for byte.
    const std::string name = "King's \"Valley\" \xC3\xA9t\xE9.rom";
    files.addFile("/GAMES/" + name);
    show();
    pick(name);
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/" + name);
    EXPECT_EQ(form->slotatext.caption(), name);
}

TEST(FileMask, MatchesWithoutRegardToCase)
{
    struct Case {
        const char *name, *mask;
        bool matches;
    };
    // `*` may match nothing, so `.rom` and the empty name both match `*.rom` or `*`. `?` matches
    // exactly one character, and the mask must match the end of the name, so `game.rom.txt` fails.
    for (const auto& c : {Case{"GAME.ROM", "*.rom", true}, Case{"game.rom", "*.rom", true},
                          Case{"game.Rom", "*.ROM", true}, Case{".rom", "*.rom", true},
                          Case{"game.rom.txt", "*.rom", false}, Case{"gamerom", "*.rom", false},
                          Case{"a.rom.rom", "*.rom", true}, Case{"x.dsk", "*.rom", false},
                          Case{"ab.rom", "?b.rom", true}, Case{"abc.rom", "?b.rom", false},
                          Case{"anything", "*", true}, Case{"", "*", true}, Case{"", "*.rom", false}}) {
        EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
    }
}

TEST(FileMask, LongNamesMatchInLinearTime)
{
    // Only the result is asserted. A matcher that backtracks over each star would take far longer
    // on 100000 characters against six stars and a final character that never occurs.
    const std::string name(100000, 'a');
    EXPECT_FALSE(matchesMask(name, "*a*a*a*a*a*b"));
}

TEST(FileOrder, IgnoresCaseAndBreaksTiesByBytes)
{
    std::vector<std::string> names{"b.rom", "A.rom", "a.rom", "B.rom", "a.ro", "_x.rom"};
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return fileNameLess(a, b); });
    // Names that differ only in case sort next to each other, with the uppercase byte first.
    // `a.ro` comes before `A.rom` because a prefix sorts first, and `_x.rom` leads the whole
    // order.
    EXPECT_EQ(names, (std::vector<std::string>{"_x.rom", "a.ro", "A.rom", "a.rom", "B.rom", "b.rom"}));
}

class ViewLevels : public FormFixture {
protected:
    // Starts the form without calling `firstShown`, since the view tests need no file lists.
    ViewLevels() { started(); }
    void expect(int level, int height, const char* toon, const char* toon2, const char* show1)
    {
        EXPECT_EQ(form->PanelLevel, level);
        EXPECT_EQ(form->window.height(), height);
        EXPECT_EQ(form->toon.caption(), toon);
        EXPECT_EQ(form->toon2.caption(), toon2);
        EXPECT_EQ(form->Show1.caption(), show1);
    }
};

TEST_F(ViewLevels, ButtonsAndMenuStepThroughTheThreeHeights)
{
    // From the start, `toon2` gives level 1. After that, `toon` switches between levels 1 and 2,
    // `toon2` switches between levels 2 and 3, and `toon` at level 3 drops straight to 1. `Show1`
    // goes to level 2 from 1 and to level 1 from any higher level. Each level has its own height,
    // arrow captions and menu text.
    form->toon2Click();
    expect(1, 423, "V", "V", "&Show");
    form->toonClick();
    expect(2, 516, "/\\", "V", "&Hide");
    form->toon2Click();
    expect(3, 637, "/\\", "/\\", "&Hide");
    form->toon2Click();
    expect(2, 516, "/\\", "V", "&Hide");
    form->toon2Click();
    form->toonClick();
    expect(1, 423, "V", "V", "&Show");
    form->Show1.click();
    expect(2, 516, "/\\", "V", "&Hide");
    form->toon2Click();
    form->Show1.click();
    expect(1, 423, "V", "V", "&Show");
}

TEST_F(ViewLevels, PicturesInOrderRevealTheSecondLevelButton)
{
    struct Step {
        Picture TForm1::*picture;
        int sequence;
    };
    const auto run = [&](std::initializer_list<Step> steps) {
        for (const auto& s : steps) {
            ((*form).*s.picture).click();
            EXPECT_EQ(form->PictureSequence, s.sequence);
        }
    };
    // The sequence counter advances only on the next picture in the order game, cpu, fm, scc. A
    // wrong picture resets it to 0, and a repeated game click keeps it at 1. A reset before scc
    // means the button stays hidden.
    run({{&TForm1::cpupic, 0}, {&TForm1::gamepic, 1}, {&TForm1::fmpic, 0}, {&TForm1::gamepic, 1},
         {&TForm1::gamepic, 1}, {&TForm1::cpupic, 2}, {&TForm1::sccpic, 0}});
    EXPECT_FALSE(form->toon2.visible());
    // The full order without a break ends at 3 with scc and reveals `toon2`.
    run({{&TForm1::gamepic, 1}, {&TForm1::cpupic, 2}, {&TForm1::fmpic, 3}, {&TForm1::sccpic, 3}});
    EXPECT_TRUE(form->toon2.visible());
}

} // namespace
} // namespace fern::test

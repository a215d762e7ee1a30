/*
 * Tests the two cartridge slots and the two disk drives of the main form: moving and clearing
 * slots, restoring the default drive images, the mapper lists, dropped files and the disk advice
 * shown in the Brain box. Each `Slots` test starts with A.ROM, B.ROM and X.DSK in `/GAMES` and the
 * form already shown. `pickRom` selects by list index and `pickDisk` switches to the disk filter
 * first. `Drops` and `DiskAdvice` restart the form for each case, so every case begins with empty
 * slots and the default drive images. The advice tests replace the advice function to capture the
 * question and control when the answer arrives.
 */
#include "form_fixture.h"

namespace fern::test {
namespace {

class Slots : public FormFixture {
protected:
    Slots()
    {
        files.addFile("/GAMES/A.ROM");
        files.addFile("/GAMES/B.ROM");
        files.addFile("/GAMES/X.DSK");
        started();
        form->firstShown();
    }
    // Index 0 is A.ROM and index 1 is B.ROM in the rom-filtered list.
    void pickRom(int index) { form->FileListBox1.select(index); }
    void pickDisk()
    {
        form->FilterComboBox1.choose(1);
        // Under the disk filter, X.DSK is the only item, at index 0.
        form->FileListBox1.select(0);
    }
    bool lineStartsWith(const std::string& text) const { return form->editline.text().rfind(text, 0) == 0; }
};

TEST_F(Slots, MoveWithSlotOneEmptyOnlyRebuilds)
{
    // The sentinel shows that the move button rebuilds the line even when it has nothing to move.
    form->editline.setText("stale");
    form->BitBtn1.click();
    EXPECT_EQ(form->media().SlotBPath, "");
    EXPECT_EQ(form->slotbtext.caption(), "None");
    EXPECT_NE(form->editline.text(), "stale");
}

TEST_F(Slots, MoveTakesTheCartridgeIntoSlotTwoWithALeadingBlank)
{
    pickRom(0);
    form->BitBtn1.click();
    EXPECT_EQ(form->media().SlotAPath, "");
    EXPECT_EQ(form->media().SlotBPath, " /GAMES/A.ROM");
    EXPECT_EQ(form->slotatext.caption(), "None");
    EXPECT_EQ(form->slotbtext.caption(), "A.ROM");
    EXPECT_EQ(form->media().CurrentMedium, "A.ROM");
    // Slot one is empty, so the line starts with slot two's stored path, leading blank included.
    EXPECT_TRUE(lineStartsWith(" /GAMES/A.ROM -diska "));
}

TEST_F(Slots, ASecondMoveReplacesSlotTwo)
{
    pickRom(0);
    form->BitBtn1.click();
    pickRom(1);
    form->BitBtn1.click();
    EXPECT_EQ(form->media().SlotBPath, " /GAMES/B.ROM");
    EXPECT_EQ(form->slotbtext.caption(), "B.ROM");
}

TEST_F(Slots, ClearButtonsEmptyTheSlots)
{
    pickRom(0);
    form->BitBtn1.click();
    // B.ROM fills slot one, so `Clear2` is checked against a filled slot one as well.
    pickRom(1);
    form->Clear2.click();
    EXPECT_EQ(form->media().SlotBPath, "");
    EXPECT_EQ(form->slotbtext.caption(), "None");
    form->Clear1.click();
    EXPECT_EQ(form->media().SlotAPath, "");
    EXPECT_EQ(form->slotatext.caption(), "None");
    EXPECT_EQ(form->media().CurrentMedium, "None");
    EXPECT_EQ(form->databaseline.caption(), "None");
    // With both slots empty, the line starts directly with the blank before the drive A switch.
    EXPECT_TRUE(lineStartsWith(" -diska "));
}

TEST_F(Slots, ClearingSlotOneForgetsTheMediumEvenWithADiskInDriveA)
{
    pickDisk();
    form->Clear1.click();
    EXPECT_EQ(form->media().CurrentMedium, "None");
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/X.DSK");
}

TEST_F(Slots, DriveButtonsRestoreTheDefaultImages)
{
    pickDisk();
    form->Button1.click();
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->diskatext.caption(), "drivea.dsk");
    EXPECT_EQ(form->media().CurrentMedium, "X.DSK") << "the removed image stays the current medium";
    form->Button3.click();
    // The drive B default path is stored with a trailing blank, which shows up as two blanks
    // before the next switch on the line.
    EXPECT_EQ(form->media().DiskBPath, "/FRONT/disks/driveb.dsk ");
    EXPECT_NE(form->editline.text().find("driveb.dsk  -rom"), std::string::npos) << "two blanks after drive B";
}

TEST_F(Slots, MovingDriveAPutsItsImageIntoDriveB)
{
    pickDisk();
    form->BitBtn2.click();
    EXPECT_EQ(form->media().DiskBPath, "/GAMES/X.DSK");
    EXPECT_EQ(form->diskbtext.caption(), "X.DSK");
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->diskatext.caption(), "drivea.dsk");
    EXPECT_EQ(form->media().CurrentMedium, "X.DSK");
}

TEST_F(Slots, MovingTheDefaultDriveACopiesTheDefaultIntoDriveB)
{
    form->BitBtn2.click();
    // Drive A still holds its default image, so the move copies that default path into drive B.
    EXPECT_EQ(form->media().DiskBPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->diskbtext.caption(), "drivea.dsk");
}

TEST_F(Slots, MapperListsKeepTheirTrailingBlanksAndReachTheLine)
{
    const std::vector<std::string> expected{"Konami 8kB ", "Konami 16kB", "Konami5 8kB  ",
                                            "Konami4 8kB", "ASCII 8kB     ", "ASCII 16kB"};
    // The items keep their trailing blanks, and both lists hold the same six items.
    EXPECT_EQ(form->slota.items(), expected);
    EXPECT_EQ(form->slotb.items(), expected);
    form->slota.choose(4);
    form->slotb.choose(5);
    // The `-rom` switch writes the two chosen indices, slot one first.
    EXPECT_NE(form->editline.text().find(" -rom 4,5 "), std::string::npos);
}

TEST_F(Slots, TheMapperTipShowsForEitherList)
{
    form->Showtips1.click();
    // With tips on, choosing in the slot two list shows the same mapper tip as the slot one list.
    form->slotb.choose(3);
    EXPECT_EQ(tips.Memo1.lines().front(), "This setting lets you choose between");
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

class Drops : public FormFixture {};

TEST_F(Drops, ADroppedFileGoesWhereItsTargetAndExtensionSayAndNowhereElse)
{
    const std::string rom = "/media/d/MORE/Game Two.rom", disk = "/media/d/MORE/disk.DSK";
    files.addFile(rom);
    files.addFile(disk);
    files.addFile("/media/d/MORE/notes.txt");
    files.addDirectory("/media/d/MORE/folder.rom");
    // Files with game extensions other than .rom and .dsk, a gz image and a zip, used to check
    // where the window sends each kind.
    for (const char* game : {"/media/d/MORE/Mole.MX2", "/media/d/MORE/Ys.di1.gz", "/media/d/MORE/Zanac.zip"})
        files.addFile(game);
    const struct {
        DropTarget target;
        std::string path;
        const char* slot1;
        const char* slot2;
        const char* driveA;
        const char* driveB;
        const char* looked; ///< what the game lookup last looked for
    } cases[] = {
        {DropTarget::Slot1, rom, "Game Two.rom", "None", "drivea.dsk", "driveb.dsk", "Game Two.rom"},
        {DropTarget::Slot2, rom, "None", "Game Two.rom", "drivea.dsk", "driveb.dsk", "-"},
        {DropTarget::DriveA, disk, "None", "None", "disk.DSK", "driveb.dsk", "disk.DSK"},
        {DropTarget::DriveB, disk, "None", "None", "drivea.dsk", "disk.DSK", "-"},
        {DropTarget::Window, rom, "Game Two.rom", "None", "drivea.dsk", "driveb.dsk", "Game Two.rom"},
        {DropTarget::Window, disk, "None", "None", "disk.DSK", "driveb.dsk", "disk.DSK"},
        {DropTarget::Window, "/media/d/MORE/Mole.MX2", "Mole.MX2", "None", "drivea.dsk", "driveb.dsk", "Mole.MX2"},
        {DropTarget::Window, "/media/d/MORE/Ys.di1.gz", "None", "None", "Ys.di1.gz", "driveb.dsk", "Ys.di1.gz"},
        // A zip goes where it is put: its name does not say what its first entry is.
        {DropTarget::Slot1, "/media/d/MORE/Zanac.zip", "Zanac.zip", "None", "drivea.dsk", "driveb.dsk", "Zanac.zip"},
        {DropTarget::DriveA, "/media/d/MORE/Zanac.zip", "None", "None", "Zanac.zip", "driveb.dsk", "Zanac.zip"},
        {DropTarget::Window, "/media/d/MORE/Zanac.zip", "None", "None", "drivea.dsk", "driveb.dsk", "-"},
        // Refused: the wrong kind for the place, no game file, a folder, a file that is gone.
        {DropTarget::Slot1, disk, "None", "None", "drivea.dsk", "driveb.dsk", "-"},
        {DropTarget::DriveB, rom, "None", "None", "drivea.dsk", "driveb.dsk", "-"},
        {DropTarget::Window, "/media/d/MORE/notes.txt", "None", "None", "drivea.dsk", "driveb.dsk", "-"},
        {DropTarget::Slot2, "/media/d/MORE/folder.rom", "None", "None", "drivea.dsk", "driveb.dsk", "-"},
        {DropTarget::Window, "/media/d/MORE/gone.rom", "None", "None", "drivea.dsk", "driveb.dsk", "-"},
    };
    // Each case restarts the form, so captions start from "None" and the default drive images, and
    // the lookup line starts from "-".
    for (const auto& c : cases) {
        started();
        form->firstShown();
        const std::string listed = form->FileListBox1.directory();
        // `acceptsDrop` is asked before `dropFile`, so its answer must not depend on the drop
        // having happened.
        const bool taken = form->acceptsDrop(c.target, c.path);
        form->dropFile(c.target, c.path);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.target)) + " " + c.path);
        // A drop counts as taken exactly when any slot or drive caption moved away from the
        // all-empty state. For example, a disk dropped on slot one changes nothing, so it must be
        // refused.
        EXPECT_EQ(taken, std::string(c.slot1) + c.slot2 + c.driveA + c.driveB != "NoneNonedrivea.dskdriveb.dsk");
        EXPECT_EQ(form->slotatext.caption(), c.slot1);
        EXPECT_EQ(form->slotbtext.caption(), c.slot2);
        EXPECT_EQ(form->diskatext.caption(), c.driveA);
        EXPECT_EQ(form->diskbtext.caption(), c.driveB);
        EXPECT_EQ(form->databaseline.caption(), c.looked);
        // A drop must not move the browser to the dropped file's folder.
        EXPECT_EQ(form->FileListBox1.directory(), listed);
        // The command line holds the path exactly; slot 2 with the blank a move gives it.
        if (taken) {
            // A drop on slot two is stored like a move, with a leading blank, so the line holds
            // the path after a blank.
            EXPECT_NE(form->editline.text().find(c.target == DropTarget::Slot2 ? " " + c.path : c.path),
                      std::string::npos);
        }
    }
}

TEST_F(Drops, ACartridgeDroppedOnSlotOneIsIdentifiedAsAPickedOneIs)
{
    const std::string rom = "/media/d/MORE/KNIGHT.ROM";
    files.addFile(rom);
    software.databaseState = SoftwareDatabase::State::Ready;
    // Registers the rom's size and dump key so the lookup can find its database entry, as it would
    // for a file picked in the list.
    software.roms[rom] = {128 * 1024, "abc"};
    software.dumps["abc"] = {"Knightmare", "Konami", "1986", "KonamiSCC"};
    started();
    form->dropFile(DropTarget::Slot1, rom);
    EXPECT_NE(form->databaseline.hint().find("Knightmare"), std::string::npos) << form->databaseline.hint();
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

class DiskAdvice : public FormFixture {};

// A disk put in either drive has the Brain box say what it runs on, for the machine the options
// name as the command line does; a disk in a drive of a machine that has one says nothing new.
TEST_F(DiskAdvice, ADiskInADriveSaysInTheBrainBoxWhatItRunsOn)
{
    const std::string disk = "/media/d/MORE/disk.dsk";
    files.addFile(disk);
    struct Case {
        DropTarget target;
        int computer, freq;
        const char* asked; // the type and frequency the advice was asked for
    };
    // An unselected computer list asks for the MSX2 type, and an unselected frequency list asks
    // for 60. The window drop of a disk puts it in a drive and asks too.
    const Case cases[] = {{DropTarget::DriveA, 1, 0, "MSX2 50"}, {DropTarget::DriveB, 0, 1, "MSX1 60"},
                          {DropTarget::Window, 2, -1, "MSX2+ 60"}, {DropTarget::DriveA, -1, 0, "MSX2 50"}};
    for (const Case& c : cases) {
        started();
        std::string asked;
        // The stub records what type and frequency were asked and answers at once through the
        // callback it was given.
        form->setDiskAdvice([&asked](const std::string& type, int frequency, const auto& told) {
            asked = type + " " + std::to_string(frequency);
            told("Disk game: runs on " + asked);
        });
        form->computer.setItemIndex(c.computer);
        form->freq.setItemIndex(c.freq);
        form->dropFile(c.target, disk);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(form->softwareLine.caption(), std::string("Disk game: runs on ") + c.asked);
    }
    form->softwareLine.setCaption("the cartridge's line");
    // An empty answer must leave the Brain box as it is.
    form->setDiskAdvice([](const std::string&, int, const auto& told) { told(""); });
    form->dropFile(DropTarget::DriveA, disk);
    EXPECT_EQ(form->softwareLine.caption(), "the cartridge's line");
}

// The advice is asked off the window's thread and answered later: an answer is shown only when it
// is the last question's and the Brain box still holds the line it would replace.
TEST_F(DiskAdvice, ALateAnswerNeverHidesANewerLine)
{
    const std::string disk = "/media/d/MORE/disk.dsk";
    files.addFile(disk);
    started();
    std::vector<std::function<void(const std::string&)>> waiting;
    // Keeps each answer callback instead of calling it, so the test decides when and in what order
    // answers arrive.
    form->setDiskAdvice([&waiting](const std::string&, int, auto told) { waiting.push_back(std::move(told)); });
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        std::size_t answered; // which question's answer comes
        const char* shown;
    };
    const Case cases[] = {
        {"answered", [] {}, 0, "answer 0"},
        {"a cartridge's line came first", [&] { form->softwareLine.setCaption("the cartridge's line"); }, 0,
         "the cartridge's line"},
        {"an older question", [&] { form->dropFile(DropTarget::DriveB, disk); }, 0, "before"},
        {"the newer question", [&] { form->dropFile(DropTarget::DriveB, disk); }, 1, "answer 1"},
    };
    for (const Case& c : cases) {
        waiting.clear();
        // Every case starts from the same caption, so a late answer may replace only this text.
        form->softwareLine.setCaption("before");
        form->dropFile(DropTarget::DriveA, disk);
        c.meanwhile();
        // Answers question 0 or 1. Question 0 is stale whenever a second drop has since asked
        // again, so its answer must not show.
        waiting.at(c.answered)("answer " + std::to_string(c.answered));
        EXPECT_EQ(form->softwareLine.caption(), c.shown) << c.name;
    }
}

} // namespace
} // namespace fern::test

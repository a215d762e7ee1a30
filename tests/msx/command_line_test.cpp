/*
 * Checks the emulator command line that the form rebuilds from the media paths, the option lists
 * and the three sliders. The line starts with the slot paths, then the two drive switches, then
 * the other switches in a fixed order. Some switches are always written and others appear only
 * away from their default. `piece` cuts one switch and its value out of the line, so each test can
 * check a single switch. Tests that set paths or lists directly call `linecreate` themselves,
 * while choosing in a list through the control rebuilds the line on its own.
 */
#include "form_fixture.h"

#include <string>

namespace fern::test {
namespace {

class CommandLine : public FormFixture {
protected:
    CommandLine() { started(); }

    /// Sets every option list and slider from one settings-file line.
    void chooseAll(const std::vector<int>& lists, int quality, int volume, int speed)
    {
        // The order must follow the settings-file order of the values passed in, since value `i`
        // goes to list `i`.
        Combo* combos[] = {&form->computer, &form->freq, &form->Sram, &form->Svram, &form->slota, &form->slotb,
                           &form->resolutie, &form->FMPACselect, &form->sccselect, &form->spritegroup,
                           &form->vdpgroup, &form->vgabox, &form->syncbox, &form->sadapter, &form->scrd};
        for (std::size_t i = 0; i < lists.size(); ++i)
            combos[i]->choose(lists[i]);
        form->sqbar.setPosition(quality);
        form->volbar.setPosition(volume);
        form->TrackBar1.setPosition(speed);
    }

    /// The switch `name` with its value as the line holds it (with its leading blank), or "".
    std::string piece(const std::string& name) const
    {
        const std::string& line = form->editline.text();
        for (auto at = line.find(" " + name); at != std::string::npos; at = line.find(" " + name, at + 1)) {
            const auto after = at + 1 + name.size();
            // The name must be followed by a blank or the end of the line. This keeps `-msx` from
            // matching `-msx1` or `-msx2+`.
            if (after == line.size() || line[after] == ' ') {
                // The value runs up to the next switch, so a returned piece keeps its leading
                // blank and drops the blank after it.
                const auto end = line.find(" -", after);
                return line.substr(at, end == std::string::npos ? std::string::npos : end - at);
            }
        }
        return {};
    }
};

TEST_F(CommandLine, DefaultSettingsWithEmptySlotsGiveTheLineThatBeginsWithABlank)
{
    // Empty slots leave nothing before the blank that starts the drive A switch.
    EXPECT_EQ(form->editline.text(),
              " -diska /FRONT/disks/drivea.dsk -diskb /FRONT/disks/driveb.dsk -rom 0,0 -sq 5 -volume 15"
              " -video 0 -scc 0 -chipset 255 -sound 255 -tape msx.cas -verbose 0");
}

TEST_F(CommandLine, EveryOptionAwayFromItsDefaultGivesEverySwitchInItsOrder)
{
    form->media().SlotAPath = "/GAMES/KNIGHT.ROM";
    form->slotatext.setCaption("KNIGHT.ROM");
    // The values are chosen so every list moves off its default, so each optional switch must
    // appear.
    chooseAll({0, 1, 2, 1, 2, 5, 2, 3, 1, 1, 3, 1, 1, 1, 3}, 3, 10, 150);
    EXPECT_EQ(form->editline.text(),
              "/GAMES/KNIGHT.ROM -diska /FRONT/disks/drivea.dsk -diskb /FRONT/disks/driveb.dsk -msx1"
              " -rom 2,5 -cpuspeed 150 -sq 3 -video 2 -fmpac 3 -scc 1 -ifreq 60 -ram 32 -vram 16 -sprite 1"
              " -adjust 3 -chipset 2 -modeswitch 1 -sync 1 -sound 3 -tape msx.cas -verbose 0");
}

TEST_F(CommandLine, TwoCartridgesAreWrittenSideBySideBeforeTheDrives)
{
    files.addFile("/GAMES/A.ROM");
    files.addFile("/GAMES/B.ROM");
    form->firstShown();
    // B.ROM moves to slot two first. A.ROM then fills slot one, and both lead the line with slot
    // one's path first.
    form->FileListBox1.select(1); // B.ROM
    form->BitBtn1.click();
    form->FileListBox1.select(0); // A.ROM
    EXPECT_EQ(form->editline.text().rfind("/GAMES/A.ROM /GAMES/B.ROM -diska /FRONT/disks/drivea.dsk", 0), 0u);
}

TEST_F(CommandLine, OptionalSwitchesAppearOnlyAwayFromTheirDefault)
{
    struct Case {
        int speed, volume;
        const char *cpu, *vol;
    };
    // `-cpuspeed` is left out only at 100 and `-volume` only at 10. Every other value, both
    // extremes included, is written.
    for (auto c : {Case{100, 10, "", ""}, Case{99, 15, " -cpuspeed 99", " -volume 15"},
                   Case{101, 0, " -cpuspeed 101", " -volume 0"}, Case{1, 9, " -cpuspeed 1", " -volume 9"},
                   Case{500, 10, " -cpuspeed 500", ""}}) {
        form->TrackBar1.setPosition(c.speed);
        form->volbar.setPosition(c.volume);
        EXPECT_EQ(piece("-cpuspeed"), c.cpu) << c.speed;
        EXPECT_EQ(piece("-volume"), c.vol) << c.volume;
    }
}

TEST_F(CommandLine, EachListMapsItsItemsToItsSwitch)
{
    struct Case {
        const char* control;
        int index;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"computer", 0, "-msx1", " -msx1"},       {"computer", 1, "-msx", ""},
        {"computer", 2, "-msx2+", " -msx2+"},     {"Sram", 0, "-ram", ""},
        {"Sram", 1, "-ram", " -ram 16"},          {"Sram", 2, "-ram", " -ram 32"},
        {"Svram", 1, "-vram", " -vram 16"},       {"Svram", 0, "-vram", ""},
        {"freq", 1, "-ifreq", " -ifreq 60"},      {"freq", 0, "-ifreq", ""},
        {"FMPACselect", 1, "-fmpac", " -fmpac 1"}, {"FMPACselect", 0, "-fmpac", ""},
        {"sccselect", 1, "-scc", " -scc 1"},      {"sccselect", 0, "-scc", " -scc 0"},
        {"spritegroup", 1, "-sprite", " -sprite 1"}, {"vdpgroup", 2, "-adjust", " -adjust 2"},
        {"vdpgroup", 0, "-adjust", ""},           {"sadapter", 0, "-chipset", " -chipset 1"},
        {"sadapter", 1, "-chipset", " -chipset 2"}, {"vgabox", 1, "-modeswitch", " -modeswitch 1"},
        {"syncbox", 1, "-sync", " -sync 1"},      {"scrd", 0, "-sound", " -sound 0"},
        {"scrd", 5, "-sound", " -sound 5"},       {"scrd", 6, "-sound", " -sound 255"},
        {"resolutie", 3, "-video", " -video 3"},  {"slotb", 4, "-rom", " -rom 0,4"},
    };
    for (const auto& c : cases) {
        // Each control is found through its row in the option table rather than by member name.
        Combo& combo = form->list(rowOf(optionTable(), c.control));
        const int before = combo.itemIndex();
        combo.choose(c.index);
        EXPECT_EQ(piece(c.name), c.expected) << combo.name() << " " << c.index;
        // Restores the old selection and rebuilds, so each case is checked against a line
        // otherwise at its defaults.
        combo.setItemIndex(before);
        form->linecreate();
    }
}

TEST_F(CommandLine, ListsWithoutSelectionWriteMinusOneOrNothing)
{
    // A freshly made form, not started, has no list selections. Lists then write -1 and the drive
    // and tape values are empty, which leaves double blanks.
    make();
    form->linecreate();
    EXPECT_EQ(form->editline.text(),
              " -diska  -diskb  -rom -1,-1 -sq 5 -volume 15 -video -1 -fmpac -1 -scc -1 -ifreq 60 -adjust -1"
              " -tape  -verbose 0");
}

TEST_F(CommandLine, DiskMaskInDriveALabelResetsBothDrives)
{
    form->media().DiskAPath = "/GAMES/A.DSK";
    form->media().DiskBPath = "/GAMES/B.DSK";
    form->diskbtext.setCaption("B.DSK");
    form->media().placeDiskMask("*.dsk");
    // The rebuild treats the mask in the drive A label as no image and resets both drives and
    // their labels to the defaults.
    form->linecreate();
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->media().DiskBPath, "/FRONT/disks/driveb.dsk");
    EXPECT_EQ(form->diskatext.caption(), "drivea.dsk");
    EXPECT_EQ(form->diskbtext.caption(), "driveb.dsk");
}

TEST_F(CommandLine, RomMaskInSlotLabelBecomesNoneWhileItsPathStillLeads)
{
    form->media().placeCartridgeMask("*.rom");
    form->media().SlotAPath = "/GAMES/OLD.ROM";
    form->linecreate();
    EXPECT_EQ(form->slotatext.caption(), "None");
    // Only the label is reset. The stale slot path is still written first on the line.
    EXPECT_EQ(form->editline.text().rfind("/GAMES/OLD.ROM -diska ", 0), 0u);
}

TEST_F(CommandLine, PathsWithBlanksAreWrittenUnquoted)
{
    form->media().SlotAPath = "/MY GAMES/KING'S VALLEY.ROM";
    form->linecreate();
    // No quoting is added, so blanks and the apostrophe reach the line as they are.
    EXPECT_EQ(form->editline.text().rfind("/MY GAMES/KING'S VALLEY.ROM -diska /FRONT", 0), 0u);
}

TEST_F(CommandLine, SoundPicturesFollowTheirLists)
{
    form->sccselect.setItemIndex(1);
    form->FMPACselect.setItemIndex(2);
    form->linecreate();
    EXPECT_TRUE(form->sccpic.visible());
    EXPECT_TRUE(form->fmpic.visible());
    form->sccselect.setItemIndex(0);
    form->FMPACselect.setItemIndex(0);
    form->linecreate();
    EXPECT_FALSE(form->sccpic.visible());
    EXPECT_FALSE(form->fmpic.visible());
    // Without a selection the SCC picture stays as it was and the FM-PAC picture shows.
    form->sccselect.setItemIndex(-1);
    form->FMPACselect.setItemIndex(-1);
    form->linecreate();
    EXPECT_FALSE(form->sccpic.visible());
    EXPECT_TRUE(form->fmpic.visible());
}

TEST_F(CommandLine, TheEmulatorChoiceDoesNotChangeTheLine)
{
    const std::string before = form->editline.text();
    // Setting the exe name must not touch the line, so the text is compared with the one taken
    // before.
    form->BrMSX1Click(); // the menu item is disabled, so its handler stands in for the click
    ASSERT_EQ(form->EmulatorExe, "BrMSX.exe");
    EXPECT_EQ(form->editline.text(), before);
    form->fMSX1.click();
    ASSERT_EQ(form->EmulatorExe, "fMSX-dos.exe");
    EXPECT_EQ(form->editline.text(), before);
}

} // namespace
} // namespace fern::test

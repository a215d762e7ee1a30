/*
 * Checks what the main form's start-up leaves behind: which slot or drive a command-line argument
 * fills, the command line built from it, the window's first state, the CPU lines and how file
 * errors are reported. `make` builds the form without running start-up, which the design-state
 * test relies on, and `FormCreate` runs the start-up; `started` does both. Each test then reads
 * the form's fields and controls, the dialogs recorded in `dialogs`, and files under /FRONT that
 * the tests can remove, add or make throw.
 */
#include "form_fixture.h"
#include "windows/cpu_info.h"

#include <map>
#include <optional>

namespace fern::test {
namespace {

using StartUpSequence = FormFixture;

// With no argument, slot A shows "None" and both drives keep their paths under /FRONT/disks. An
// empty `dialogs.shown` means settings, switches and pictures all loaded without any dialog.
TEST_F(StartUpSequence, WithoutArgumentSlotsAreEmptyAndDrivesHoldTheirDefaults)
{
    started();
    EXPECT_EQ(form->slotatext.caption(), "None");
    EXPECT_EQ(form->media().CurrentMedium, "None");
    EXPECT_EQ(form->media().SlotAPath, "");
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->media().DiskBPath, "/FRONT/disks/driveb.dsk");
    EXPECT_EQ(form->diskatext.caption(), "drivea.dsk");
    EXPECT_EQ(form->StartParamExt, "");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StartUpSequence, SetsTheWindowStateBeforeItIsShown)
{
    started();
    EXPECT_EQ(form->window.caption(), "FERN MSX Frontend v.2.0G");
    EXPECT_EQ(form->window.height(), 423);
    EXPECT_EQ(form->window.defaultButton(), &form->startknop);
    EXPECT_EQ(form->PanelLevel, 1);
    EXPECT_EQ(form->ShowTips, 0);
    EXPECT_EQ(form->TapeFile, "msx.cas");
    EXPECT_EQ(form->songs().SongCount, 72);
    // The start-up song is drawn at random, so only its range, 1 to SongCount, is fixed.
    EXPECT_GE(form->songs().SongNumber, 1);
    EXPECT_LE(form->songs().SongNumber, 72);
    EXPECT_EQ(form->default_.caption(), "/FRONT/");
    EXPECT_FALSE(form->default_.visible());
    EXPECT_EQ(form->OpenDialog1.initialDirectory, "/FRONT/images") << "the pictures' folder as it is spelt";
    EXPECT_FALSE(form->window.visible()) << "start-up runs before the window is shown";
}

TEST_F(StartUpSequence, ControlsStartInTheirDesignState)
{
    // Only the form is built, so each control keeps its design value; the computer list, for one,
    // has no selection (-1) until the settings pick one.
    make();
    EXPECT_EQ(form->computer.itemIndex(), -1);
    EXPECT_EQ(form->TrackBar1.position(), 100);
    EXPECT_EQ(form->volbar.position(), 15);
    EXPECT_EQ(form->sqbar.position(), 5);
    EXPECT_EQ(form->start.text(), "None");
    EXPECT_EQ(form->emuname.caption(), "fMXS-DOS.EXE");
    // The item text keeps its trailing spaces, so the comparison has to include them.
    EXPECT_EQ(form->slota.items()[4], "ASCII 8kB     ");
    EXPECT_FALSE(form->Game1.visible());
    EXPECT_FALSE(form->toon2.visible());
    EXPECT_FALSE(form->Edit1.visible());
    EXPECT_FALSE(form->Button8.visible());
    EXPECT_FALSE(form->BrMSX1.enabled());
    EXPECT_TRUE(form->fMSX1.checked());
    EXPECT_EQ(form->brain.caption(), "Sleeping");
    EXPECT_EQ(form->brain.colour(), 0x00FF00u);
    EXPECT_EQ(form->SaveClose1.caption(), "&Save&&Quit");
}

TEST_F(StartUpSequence, BuildsTheCpuLinesFromTheProcessorsAnswer)
{
    using Answers = std::map<std::uint32_t, CpuidRegisters>;
    struct Case {
        const char* processor;
        std::optional<Answers> cpuid;
        const char* vendorLine;
        const char* typeLine;
    };
    // The vendor registers in the order EAX, EBX, ECX, EDX as the processors' manuals give them.
    const Case cases[] = {
        {"no CPUID", std::nullopt, "Vendor :", "Type    :4"},
        {"Intel, family 6", Answers{{0, {0x16, 0x756E6547, 0x6C65746E, 0x49656E69}}, {1, {0x000906EA, 0, 0, 0}}},
         "Vendor :GenuineIntel", "Type    :6"},
        {"AMD, family 15 with extended family 10",
         Answers{{0, {0x10, 0x68747541, 0x444D4163, 0x69746E65}}, {1, {0x00A20F10, 0, 0, 0}}},
         "Vendor :AuthenticAMD", "Type    :15"},
        {"a blank vendor", Answers{{0, {0x1, 0, 0, 0}}, {1, {0x00000F00, 0, 0, 0}}}, "Vendor :", "Type    :15"},
    };
    // Each case installs its own CPUID answers before start-up, which reads them. With no CPUID
    // the type line reads 4. The AMD case shows that the type line holds the base family, 15, with
    // the extended family not added. A blank vendor leaves nothing after the colon.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processor);
        cpu = queryCpu(FakeCpuId{c.cpuid});
        started();
        EXPECT_EQ(form->CpuVendorLine, c.vendorLine);
        EXPECT_EQ(form->CpuTypeLine, c.typeLine);
    }
}

TEST_F(StartUpSequence, RomArgumentGoesIntoSlotOneAndLeadsTheLine)
{
    // `rfind(..., 0) == 0` is a prefix test: the line begins with the ROM path, then `-diska` and
    // drive A's default image.
    started({"/GAMES/KNIGHT.ROM"});
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/KNIGHT.ROM");
    EXPECT_EQ(form->slotatext.caption(), "KNIGHT.ROM");
    EXPECT_EQ(form->media().CurrentMedium, "KNIGHT.ROM");
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM -diska /FRONT/disks/drivea.dsk", 0), 0u);
}

TEST_F(StartUpSequence, DiskArgumentGoesIntoDriveA)
{
    // Only the first argument counts: the disk goes into drive A, the second argument is dropped
    // and slot A stays empty.
    started({"/GAMES/SPACE.DSK", "ignored.rom"});
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/SPACE.DSK");
    EXPECT_EQ(form->diskatext.caption(), "SPACE.DSK");
    EXPECT_EQ(form->media().CurrentMedium, "SPACE.DSK");
    EXPECT_EQ(form->media().SlotAPath, "");
}

TEST_F(StartUpSequence, OnlyTheExactExtensionsCount)
{
    // The extension match takes either all lower case or all upper case. Mixed case, another
    // extension or none at all leaves every medium at its default.
    for (const char* argument : {"/GAMES/A.Rom", "/GAMES/A.Dsk", "/GAMES/A.zip", "/GAMES/A"}) {
        started({argument});
        EXPECT_EQ(form->media().SlotAPath, "") << argument;
        EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk") << argument;
        EXPECT_EQ(form->media().CurrentMedium, "None") << argument;
    }
    for (const char* argument : {"/GAMES/A.rom", "/GAMES/A.ROM"}) {
        started({argument});
        EXPECT_EQ(form->media().SlotAPath, argument);
    }
    for (const char* argument : {"/GAMES/A.dsk", "/GAMES/A.DSK"}) {
        started({argument});
        EXPECT_EQ(form->media().DiskAPath, argument);
    }
}

TEST_F(StartUpSequence, RelativeArgumentIsMadeAbsoluteAgainstTheStartDirectory)
{
    // A relative argument is joined to the start directory with or without its trailing slash, and
    // a leading "./" is dropped. For example, "/GAMES/" with "./sub/GAME.DSK" gives
    // "/GAMES/sub/GAME.DSK".
    make({"KNIGHT.ROM"}, "/GAMES");
    form->FormCreate();
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/KNIGHT.ROM");
    make({"./sub/GAME.DSK"}, "/GAMES/");
    form->FormCreate();
    EXPECT_EQ(form->media().DiskAPath, "/GAMES/sub/GAME.DSK");
}

TEST_F(StartUpSequence, ADotInAFolderNameIsNoExtension)
{
    // The extension comes from the last path component only, so "/MSX.ROM/GAME" has none and
    // nothing is loaded.
    started({"/MSX.ROM/GAME"});
    EXPECT_EQ(form->StartParamExt, "");
    EXPECT_EQ(form->media().SlotAPath, "");
}

TEST_F(StartUpSequence, MissingSettingsFileIsShownAndTheArgumentIsStillUsed)
{
    // The error names the full path. The computer list stays unselected because no settings were
    // read, yet the argument and the line still go through.
    files.remove(path("settings.CFG"));
    started({"/GAMES/KNIGHT.ROM"});
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"Cannot open file /FRONT/settings.CFG"});
    EXPECT_EQ(form->computer.itemIndex(), -1);
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/KNIGHT.ROM");
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM -diska /FRONT/disks/drivea.dsk", 0), 0u);
}

TEST_F(StartUpSequence, AnyFailureEndsOnlyItsOwnStep)
{
    // Two throwing files give exactly two errors, one per failed step, and the later steps still
    // fill slot A and build the line.
    files.throwing = {path("settings.CFG"), path("switches.CFG")};
    started({"/GAMES/KNIGHT.ROM"});
    EXPECT_EQ(dialogs.errors().size(), 2u);
    EXPECT_EQ(form->media().SlotAPath, "/GAMES/KNIGHT.ROM");
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM -diska /FRONT/disks/drivea.dsk", 0), 0u);
}

TEST_F(StartUpSequence, MissingMachinePictureIsShownOnceAndTheLineIsStillBuilt)
{
    // The missing picture gives a single error, and start-up goes on to build a non-empty command
    // line.
    files.remove(path("images/msx2.bmp"));
    started();
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"Cannot open file /FRONT/images/msx2.bmp"});
    EXPECT_EQ(form->media().DiskAPath, "/FRONT/disks/drivea.dsk");
    EXPECT_NE(form->editline.text(), "");
}

TEST_F(StartUpSequence, PicturesAreFoundWithoutRegardToLetterCase)
{
    files.remove(path("images/msx2.bmp"));
    // Folder and file names are matched regardless of letter case, and the picture is loaded under
    // its spelling on disk.
    files.addFile(path("Images/MSX2.BMP"), "BM");
    started();
    EXPECT_TRUE(dialogs.errors().empty());
    EXPECT_EQ(form->cpupic.file(), "/FRONT/Images/MSX2.BMP");
}

TEST_F(StartUpSequence, EndButtonsCloseTheWindow)
{
    started();
    // The window is shown again before each button, so each click is checked on its own for hiding
    // it.
    form->window.show();
    form->endknop.click();
    EXPECT_FALSE(form->window.visible());
    form->window.show();
    form->Close1.click();
    EXPECT_FALSE(form->window.visible());
}

} // namespace
} // namespace fern::test

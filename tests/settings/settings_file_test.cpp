/*
 * Checks the one-line settings file in two ways: through the form's save and load handlers against
 * an in-memory file at /FRONT/settings.CFG, and through the line codec directly. The expected
 * lines hold sixteen one-digit fields for fifteen lists and the quality slider, then the volume in
 * one or two digits, '#', the speed in three digits, "00" and CRLF. Loading reads only the first
 * line, clamps sliders and leaves a list empty on an index it lacks. It stops at the first field
 * that is not a number and keeps what it set before. Saving fails, leaving the old file, when a
 * list has no item chosen.
 */
#include "form_fixture.h"
#include "settings/settings_codec.h"

namespace fern::test {
namespace {

// Each test starts on a started form whose settings file is `file`.
class SettingsFile : public FormFixture {
protected:
    SettingsFile() { started(); }
    const std::string file = "/FRONT/settings.CFG";

    // The text becomes the file's content and the load button's handler reads it, so tests go
    // through the form's own loading path.
    void load(const std::string& text)
    {
        files.addFile(file, text);
        form->LoadknopClick();
    }
    // Returns the message of the Error the load threw, or "no error", so each case compares one
    // string.
    std::string loadError(const std::string& text)
    {
        try {
            load(text);
        } catch (const Error& e) {
            return e.what();
        }
        return "no error";
    }
    // The fifteen lists whose item index is saved as one digit each; with sqbar they fill the
    // sixteen digit fields.
    std::vector<Combo*> lists()
    {
        return {&form->computer, &form->freq,      &form->Sram,       &form->Svram,       &form->slota,
                &form->slotb,    &form->resolutie, &form->FMPACselect, &form->sccselect,  &form->spritegroup,
                &form->vdpgroup, &form->vgabox,    &form->syncbox,    &form->sadapter,    &form->scrd};
    }
};

TEST_F(SettingsFile, SavesTheTwentyFieldsAsOneLine)
{
    // From the default digits "1000005000000026", Sram 1 sets digit 3, sadapter 0 sets digit 15
    // and scrd 3 sets digit 16, giving "1010005000000003"; volume 15 follows.
    form->Sram.choose(1);
    form->scrd.choose(3);
    form->sadapter.choose(0);
    form->Saveknop.click();
    EXPECT_EQ(files.files.at(file), "101000500000000315#10000\r\n");
    // Volume 9 is written as one digit, so the line shrinks to 23 characters plus CRLF.
    form->volbar.setPosition(9);
    form->Save1.click();
    EXPECT_EQ(files.files.at(file), "10100050000000039#10000\r\n");
    EXPECT_EQ(files.files.at(file).size(), 23u + 2u);
}

TEST_F(SettingsFile, EachOptionHasItsOwnPositionInTheLine)
{
    // One option away from the saved defaults at a time, so a field written or read at another
    // option's position shows up in the line or in the control.
    struct Case { const char* control; int value; const char* line; };
    const Case cases[] = {
        {"computer", 2, "2000005000000026" "15#10000\r\n"},
        {"freq", 1, "1100005000000026" "15#10000\r\n"},
        {"Sram", 2, "1020005000000026" "15#10000\r\n"},
        {"Svram", 1, "1001005000000026" "15#10000\r\n"},
        {"slota", 4, "1000405000000026" "15#10000\r\n"},
        {"slotb", 3, "1000035000000026" "15#10000\r\n"},
        {"sqbar", 2, "1000002000000026" "15#10000\r\n"},
        {"resolutie", 3, "1000005300000026" "15#10000\r\n"},
        {"FMPACselect", 2, "1000005020000026" "15#10000\r\n"},
        {"sccselect", 1, "1000005001000026" "15#10000\r\n"},
        {"spritegroup", 1, "1000005000100026" "15#10000\r\n"},
        {"vdpgroup", 3, "1000005000030026" "15#10000\r\n"},
        {"vgabox", 1, "1000005000001026" "15#10000\r\n"},
        {"syncbox", 1, "1000005000000126" "15#10000\r\n"},
        {"sadapter", 1, "1000005000000016" "15#10000\r\n"},
        {"scrd", 4, "1000005000000024" "15#10000\r\n"},
    };
    // Reads the control's value through its row in the option table, the same row apply sets.
    const auto value = [&](const Case& c) { return form->value(rowOf(optionTable(), c.control)); };
    for (const Case& c : cases) {
        // Defaults with one option changed must save exactly the case's line. Reloading the
        // defaults must then give another value, asserted since otherwise the load proves nothing,
        // and loading the case's line must bring the value back.
        load(DefaultSettings);
        form->apply(rowOf(optionTable(), c.control), c.value);
        form->Save1Click();
        EXPECT_EQ(files.files.at(file), c.line);
        load(DefaultSettings);
        ASSERT_NE(value(c), c.value);
        load(c.line);
        EXPECT_EQ(value(c), c.value) << "after loading " << ::testing::PrintToString(std::string(c.line));
    }
}

TEST_F(SettingsFile, SlowSpeedsKeepThreeDigitsSoTheyReadBack)
{
    // Speeds below 100 are padded to three digits, e.g. 50 as "050" then "00"; setting 300 before
    // loading makes sure the load is what restores the speed.
    for (int speed : {1, 9, 50, 99}) {
        form->TrackBar1.setPosition(speed);
        form->Save1Click();
        form->TrackBar1.setPosition(300);
        form->LoadknopClick();
        EXPECT_EQ(form->TrackBar1.position(), speed);
        EXPECT_EQ(form->speedlabel.caption(), std::to_string(speed));
    }
    form->TrackBar1.setPosition(50);
    form->Save1Click();
    EXPECT_EQ(files.files.at(file), "100000500000002615#05000\r\n");
}

TEST_F(SettingsFile, EveryListIndexVolumeAndSpeedRoundTrips)
{
    auto combos = lists();
    // Each list index is saved, then the list moves to the next index, wrapping, so only the load
    // can bring it back.
    for (std::size_t i = 0; i < combos.size(); ++i) {
        for (int index = 0; index < combos[i]->count(); ++index) {
            combos[i]->setItemIndex(index);
            form->Save1Click();
            combos[i]->setItemIndex((index + 1) % combos[i]->count());
            form->LoadknopClick();
            EXPECT_EQ(combos[i]->itemIndex(), index) << combos[i]->name();
        }
    }
    for (int quality = 1; quality <= 5; ++quality)
        for (int volume = 0; volume <= 15; ++volume) {
            form->sqbar.setPosition(quality);
            form->volbar.setPosition(volume);
            form->Save1Click();
            // 7 or 8, and 3 or 2, always differ from the saved value, so each of the 16 volumes
            // times 5 qualities must come back from the file.
            form->volbar.setPosition(volume == 7 ? 8 : 7);
            form->sqbar.setPosition(quality == 3 ? 2 : 3);
            form->LoadknopClick();
            ASSERT_EQ(form->volbar.position(), volume);
            ASSERT_EQ(form->sqbar.position(), quality);
        }
    // Every speed from 1 to 500 is saved and loaded back, with 250 or 251 set in between.
    for (int speed = 1; speed <= 500; ++speed) {
        form->TrackBar1.setPosition(speed);
        form->Save1Click();
        form->TrackBar1.setPosition(speed == 250 ? 251 : 250);
        form->LoadknopClick();
        ASSERT_EQ(form->TrackBar1.position(), speed);
    }
}

TEST_F(SettingsFile, LoadSelectsListsWithoutRunningTheirHandlersAndRebuildsOnce)
{
    // With tips on, the volume handler writes its tip into Memo1, which shows that it ran when the
    // load set volume 10.
    form->Showtips1.click();
    // Digits: computer 2, freq 1, Sram 2, Svram 1, slota 2, slotb 5, sqbar 3, resolutie 2,
    // FMPACselect 3, sccselect 1, spritegroup 1, vdpgroup 3, vgabox 1, syncbox 1, sadapter 1, scrd
    // 3; then volume 10 and speed 150.
    load("2121253231131113" "10" "#" "150" "00\r\n");
    EXPECT_EQ(form->computer.itemIndex(), 2);
    EXPECT_EQ(form->slotb.itemIndex(), 5);
    EXPECT_EQ(form->sqbar.position(), 3);
    EXPECT_EQ(form->volbar.position(), 10);
    EXPECT_EQ(form->TrackBar1.position(), 150);
    EXPECT_EQ(form->speedlabel.caption(), "150");
    EXPECT_EQ(form->cpupic.file(), "/FRONT/images/msx2plus.bmp");
    EXPECT_TRUE(form->sccpic.visible());
    EXPECT_TRUE(form->fmpic.visible());
    EXPECT_EQ(tips.Memo1.lines().front(), "This slider changes the sound volume") << "the volume handler ran";
    // The command line is rebuilt once from all loaded values; "-cpuspeed 150" and "-sq 3" come
    // from the speed and quality just read.
    EXPECT_EQ(form->editline.text(),
              " -diska /FRONT/disks/drivea.dsk -diskb /FRONT/disks/driveb.dsk -msx2+ -rom 2,5"
              " -cpuspeed 150 -sq 3 -video 2 -fmpac 3 -scc 1 -ifreq 60 -ram 32 -vram 16 -sprite 1 -adjust 3"
              " -chipset 2 -modeswitch 1 -sync 1 -sound 3 -tape msx.cas -verbose 0");
}

TEST_F(SettingsFile, LoadThatMovesNoSliderStillShowsTheLoadedMachineInTheLine)
{
    // Machine 0 with every slider at the default line's values, so no slider handler runs; the
    // line must still be rebuilt to show MSX1.
    load("0000005000000026" "15#10000\r\n");
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos);
}

TEST_F(SettingsFile, LoadingThePresentValuesRunsNoHandler)
{
    // All three sliders count their handler runs; loading values they already hold must run none,
    // and the tips window stays hidden though tips are on.
    int handlers = 0;
    for (TrackBar* bar : {&form->volbar, &form->sqbar, &form->TrackBar1})
        bar->onChange = [&] { ++handlers; };
    form->Showtips1.click();
    load(DefaultSettings);
    EXPECT_EQ(handlers, 0);
    EXPECT_FALSE(tips.Form5.visible());
}

TEST_F(SettingsFile, ATwoDigitVolumeSetsTheSliderOnce)
{
    form->volbar.setPosition(5);
    int changes = 0;
    // From 5 to 12 counts exactly one change: the two-digit volume is applied as one value, not
    // digit by digit.
    form->volbar.onChange = [&] { ++changes; };
    load("1000005000000026" "12#10000\r\n");
    EXPECT_EQ(form->volbar.position(), 12);
    EXPECT_EQ(changes, 1);
}

TEST_F(SettingsFile, OnlyTheFirstLineCountsHoweverLongTheFileIs)
{
    // The second rest is 3 MiB of '0's (3 << 20 bytes) with no line end; started() resets the form
    // for each pass, and only the first line's volume 9 and speed 200 count.
    for (const std::string& rest : {std::string("0000000000000000" "0#10000\r\n"), std::string(3 << 20, '0')}) {
        started();
        load("1000005000000026" "9#20000\r\n" + rest);
        EXPECT_EQ(form->volbar.position(), 9) << rest.size();
        EXPECT_EQ(form->TrackBar1.position(), 200);
        EXPECT_EQ(form->computer.itemIndex(), 1);
    }
}

TEST_F(SettingsFile, OutOfRangeValuesAreClampedOrLeaveAListEmpty)
{
    // computer 9 and scrd 9 name no item and leave those lists at -1; sqbar 9 clamps to 5, volume
    // 99 to 15, speed 900 to 500.
    load("9000009000000099" "99#90000\r\n");
    EXPECT_EQ(form->computer.itemIndex(), -1);
    EXPECT_EQ(form->sqbar.position(), 5);
    EXPECT_EQ(form->scrd.itemIndex(), -1);
    EXPECT_EQ(form->volbar.position(), 15);
    EXPECT_EQ(form->TrackBar1.position(), 500);
    // Speed "000" reads as 0 and clamps to 1.
    load("1000001000000026" "0#00000\r\n");
    EXPECT_EQ(form->sqbar.position(), 1);
    EXPECT_EQ(form->TrackBar1.position(), 1);
}

TEST_F(SettingsFile, ConversionErrorsNameWhatWasReadAndKeepWhatCameBefore)
{
    // "0" sets the machine to index 0, then '\r' is read where the second digit should be.
    EXPECT_EQ(loadError("0\r\n"), "'\r' is not a valid integer value");
    EXPECT_EQ(form->computer.itemIndex(), 0) << "the machine became MSX1 before the error";
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos) << "and the line shows it";
    // Each bad text is quoted as read: one character for a digit field, up to '#' for the volume
    // ("1x"), three characters for the speed ("1a0"), and empty when the line ends first.
    EXPECT_EQ(loadError("1-00005000000026" "15#10000"), "'-' is not a valid integer value");
    EXPECT_EQ(loadError("100000500000002x" "15#10000"), "'x' is not a valid integer value");
    EXPECT_EQ(loadError("1000005000000026" "x5#10000"), "'x' is not a valid integer value");
    EXPECT_EQ(loadError("1000005000000026" "#5#10000"), "'#' is not a valid integer value");
    EXPECT_EQ(loadError("1000005000000026" "1x#10000"), "'1x' is not a valid integer value");
    EXPECT_EQ(loadError("1000005000000026" "15#1a000"), "'1a0' is not a valid integer value");
    EXPECT_EQ(loadError("1000005000000026" "15#"), "'' is not a valid integer value");
    EXPECT_EQ(loadError(""), "'' is not a valid integer value");
}

TEST_F(SettingsFile, AMissingFileChangesNothing)
{
    // The missing file throws from the button's handler and leaves the machine at 2; the menu's
    // Load1 throws too, naming the file.
    form->computer.setItemIndex(2);
    files.remove(file);
    EXPECT_THROW(form->LoadknopClick(), Error);
    EXPECT_EQ(form->computer.itemIndex(), 2);
    try {
        form->Load1.click();
        FAIL() << "the menu's load reported no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot open file /FRONT/settings.CFG");
    }
}

TEST_F(SettingsFile, AMissingMachinePictureStopsBeforeThePictureVisibilities)
{
    files.remove(path("images/msx1.bmp"));
    // sccpic is hidden first, so its later visibility can only come from this load, which sets
    // sccselect to 1 though the machine picture fails to open.
    form->sccpic.setVisible(false);
    EXPECT_EQ(loadError("0000005001000026" "15#10000"), "Cannot open file /FRONT/images/msx1.bmp");
    EXPECT_EQ(form->sccselect.itemIndex(), 1);
    EXPECT_TRUE(form->sccpic.visible()) << "the rebuilt line brings the pictures in step";
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos);
}

TEST_F(SettingsFile, ANeverChosenListIsNamedAndTheOldFileStays)
{
    // A freshly made form with vdpgroup left on no item; the save must fail naming the VDP
    // emulation list and leave the file at DefaultSettings.
    make();
    form->FormCreate();
    form->vdpgroup.setItemIndex(-1);
    try {
        form->Save1Click();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot save the settings: no item is selected for the VDP emulation.");
    }
    EXPECT_EQ(files.files.at(file), DefaultSettings);
}

TEST_F(SettingsFile, AFailedWriteKeepsTheWindowOpenOnSaveAndQuit)
{
    form->window.show();
    // The write fails, so Save and Quit throws and the window stays shown; once writable again,
    // the same click saves and hides it.
    files.readOnly.insert(file);
    try {
        form->SaveClose1.click();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Cannot create file /FRONT/settings.CFG");
    }
    EXPECT_TRUE(form->window.visible());
    files.readOnly.clear();
    form->SaveClose1.click();
    EXPECT_FALSE(form->window.visible());
}

TEST(SettingsCodec, WritesTheDocumentedLines)
{
    // formatSettings gives the line without the CRLF the saved file carries; speed 100 is written
    // as "100" then "00".
    SettingsValues values;
    values.digits = {1, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    values.volume = 15;
    values.speed = 100;
    EXPECT_EQ(formatSettings(values), "101000500000000315#10000");
    values.volume = 9;
    EXPECT_EQ(formatSettings(values), "10100050000000039#10000");
    values.speed = 500;
    EXPECT_EQ(formatSettings(values), "10100050000000039#50000");
}

TEST(SettingsCodec, ReadsUpToTheFirstBadField)
{
    // Reading stops when "12" runs out: two digits, badText present but empty, no volume. A full
    // line yields sixteen digits, volume 7, speed 123 and no badText.
    const auto read = readSettings("12", 16);
    EXPECT_EQ(read.digits, (std::vector<int>{1, 2}));
    EXPECT_EQ(read.badText, "");
    EXPECT_FALSE(read.volume);
    const auto full = readSettings("1000005000000026" "7#123", 16);
    EXPECT_EQ(full.digits.size(), 16u);
    EXPECT_EQ(full.volume, 7);
    EXPECT_EQ(full.speed, 123);
    EXPECT_FALSE(full.badText);
}

} // namespace
} // namespace fern::test

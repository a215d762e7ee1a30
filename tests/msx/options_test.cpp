/*
 * Tests the option controls' handlers. Each choice or slider move rebuilds the option line in the
 * edit and updates its label or picture. Only when tips are switched on does a change show the
 * tips window with that control's text. Tips are off after start-up, and tipsOn() turns them on
 * through the menu item. A machine choice loads its picture before the line is rebuilt, so a
 * picture that fails to load leaves the line unchanged.
 */
#include "form_fixture.h"

namespace fern::test {
namespace {

class OptionControls : public FormFixture {
protected:
    OptionControls() { started(); }
    // Showtips1 toggles, so one click from the start-up state turns tips on.
    void tipsOn() { form->Showtips1.click(); }
};

TEST_F(OptionControls, WithTipsOffNoHandlerTouchesTheTipsWindow)
{
    // Each of these controls has a tip once tips are on; with them off, neither the window nor its
    // memo is touched.
    form->computer.choose(0);
    form->freq.choose(1);
    form->Sram.choose(2);
    form->Svram.choose(1);
    form->resolutie.choose(2);
    form->sccselect.choose(1);
    form->FMPACselect.choose(1);
    form->volbar.setPosition(3);
    form->slota.choose(3);
    EXPECT_FALSE(tips.Form5.visible());
    EXPECT_TRUE(tips.Memo1.lines().empty());
}

TEST_F(OptionControls, EachHandlerWithATipShowsExactlyItsLines)
{
    tipsOn();
    struct Case {
        std::function<void()> change;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {[&] { form->computer.choose(2); },
         {"Choose the MSX model:", "", "MSX1 for 64K games", "MSX2 for 128K games", "MSX2+for screen 12 games"}},
        {[&] { form->Sram.choose(1); },
         {"Here you can select how much memory", " you want to make available for the MSX.", "",
          "Some games, like Metal Gear 2 use 512Kb of memory"}},
        {[&] { form->Svram.choose(1); },
         {"Here you can select how much video", "memory you want to emulate.", "",
          "The video memory increases the video", "performance"}},
        {[&] { form->FMPACselect.choose(3); },
         {"Here you can select if you want to use", "a panasonic FM-PAC sound cartridge.", "",
          "This chip will give you great improvement", "in sound quality when used with a lot of the MSX2 games"}},
        {[&] { form->sccselect.choose(1); },
         {"Here you can select if you want to use", "a Konami SCC 8 channel soundchip.", "",
          "This chip will give you great improvement", "in sound quality when used with 50% of the konami games"}},
        {[&] { form->freq.choose(1); },
         {"Here you can select if you want to use", "50 or 60 Hz.", "",
          "Herzt is the number of times the screen will be refreshed.", "60 Hz will make the screen a little bigger."}},
        {[&] { form->resolutie.choose(3); }, {"Here you can select the screen", "resolution for the MSX emulation."}},
        {[&] { form->volbar.setPosition(4); },
         {"This slider changes the sound volume", "of the MSX.", "", "It does not change the soundvolume of",
          "the FERN MSX front-end"}},
        {[&] { form->slotb.choose(2); },
         {"This setting lets you choose between", "five different game cartridge formats.",
          "If you have trouble finding the", "right type, try using the quicksettings."}},
    };
    for (const auto& c : cases) {
        // Memo and window are reset before each case so each case proves its own lines and its own
        // showing of the window.
        tips.Memo1.setLines({});
        tips.Form5.close();
        c.change();
        EXPECT_TRUE(tips.Form5.visible());
        EXPECT_EQ(tips.Memo1.lines(), c.lines);
    }
}

TEST_F(OptionControls, HandlersWithoutTipLeaveTheTipsWindowAlone)
{
    tipsOn();
    // These controls carry no tip, yet their changes still reach the line, as the two finds on the
    // sq and sync options show.
    form->sqbar.setPosition(2);
    form->TrackBar1.setPosition(120);
    form->spritegroup.choose(1);
    form->syncbox.choose(1);
    form->vdpgroup.choose(2);
    form->vgabox.choose(1);
    form->scrd.choose(2);
    form->sadapter.choose(0);
    EXPECT_FALSE(tips.Form5.visible());
    EXPECT_NE(form->editline.text().find(" -sq 2 "), std::string::npos);
    EXPECT_NE(form->editline.text().find(" -sync 1"), std::string::npos);
}

TEST_F(OptionControls, ShowTipsTogglesItsCaption)
{
    form->Showtips1.click();
    EXPECT_EQ(form->ShowTips, 1);
    EXPECT_EQ(form->Showtips1.caption(), "Don't show tips");
    form->Showtips1.click();
    EXPECT_EQ(form->ShowTips, 0);
    EXPECT_EQ(form->Showtips1.caption(), "Show tips");
}

TEST_F(OptionControls, ClosedTipsWindowReturnsWithTheNextTip)
{
    tipsOn();
    form->freq.choose(1);
    // Clicking the panel hides the tips window; the next change with a tip shows it again.
    tips.Panel1.click();
    EXPECT_FALSE(tips.Form5.visible());
    form->freq.choose(0);
    EXPECT_TRUE(tips.Form5.visible());
}

TEST_F(OptionControls, MachineChoiceShowsItsPicture)
{
    // The order 0, 2, 1 makes the picture change on every choice, so each file name is really set
    // by its own choice.
    for (auto [index, file] : {std::pair{0, "msx1.bmp"}, {2, "msx2plus.bmp"}, {1, "msx2.bmp"}}) {
        form->computer.choose(index);
        EXPECT_EQ(form->cpupic.file(), std::string("/FRONT/images/") + file);
    }
}

TEST_F(OptionControls, MissingMachinePictureEndsTheHandlerBeforeTheRebuild)
{
    // With the picture removed, the choice still sets the index, but the thrown error ends the
    // handler before the line is rebuilt.
    files.remove(path("images/msx1.bmp"));
    const std::string before = form->editline.text();
    EXPECT_THROW(
        {
            try {
                form->computer.choose(0);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "Cannot open file /FRONT/images/msx1.bmp");
                // Rethrown so EXPECT_THROW also sees the Error once its message has been checked.
                throw;
            }
        },
        Error);
    EXPECT_EQ(form->computer.itemIndex(), 0);
    EXPECT_EQ(form->editline.text(), before);
}

TEST_F(OptionControls, PictureThatIsNoBitmapIsRefused)
{
    // A file with a non-bitmap header is refused with a message of its own rather than the one for
    // a missing file.
    files.addFile(path("images/msx1.bmp"), "\x89PNG");
    try {
        form->computer.choose(0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
    }
}

TEST_F(OptionControls, SlidersUpdateTheirLabelsAndTheLine)
{
    form->volbar.setPosition(0);
    EXPECT_EQ(form->Label12.caption(), "0");
    EXPECT_NE(form->editline.text().find(" -volume 0 "), std::string::npos);
    form->sqbar.setPosition(1);
    EXPECT_EQ(form->Label13.caption(), "1");
    form->volbar.setPosition(99);
    // Positions past the volume bar's range are stored at its maximum, 15.
    EXPECT_EQ(form->volbar.position(), 15) << "clamped to the range";
}

TEST_F(OptionControls, SpinButtonStepsTheSpeedWithinItsRange)
{
    // One step up from the start-up speed gives 101 in both the label and the line.
    form->SpinButton1.clickUp();
    EXPECT_EQ(form->speedlabel.caption(), "101");
    EXPECT_NE(form->editline.text().find(" -cpuspeed 101 "), std::string::npos);
    // At 1, and later at 500, a step beyond the range leaves the position unchanged and fires no
    // onChange.
    form->TrackBar1.setPosition(1);
    const std::string line = form->editline.text();
    int changes = 0;
    // onChange is replaced after the setup, so only the spin button's effect is counted.
    form->TrackBar1.onChange = [&] { ++changes; };
    form->SpinButton1.clickDown();
    EXPECT_EQ(form->TrackBar1.position(), 1);
    EXPECT_EQ(changes, 0);
    form->TrackBar1.setPosition(500);
    changes = 0;
    form->SpinButton1.clickUp();
    EXPECT_EQ(form->TrackBar1.position(), 500);
    EXPECT_EQ(changes, 0);
}

TEST_F(OptionControls, ChangesWithoutSelectedMediumStillRebuildTheLine)
{
    // With no medium selected the record is not marked as in sync, yet the line still gains the
    // RAM option.
    form->Sram.choose(2);
    EXPECT_NE(form->editline.text().find(" -ram 32"), std::string::npos);
    EXPECT_EQ(form->knowledgeBase().RecordInSync, 0);
}

TEST_F(OptionControls, SoundPicturesFollowTheSoundLists)
{
    // Index 0 hides each sound picture; the other tested choices show it.
    form->sccselect.choose(1);
    EXPECT_TRUE(form->sccpic.visible());
    form->sccselect.choose(0);
    EXPECT_FALSE(form->sccpic.visible());
    form->FMPACselect.choose(2);
    EXPECT_TRUE(form->fmpic.visible());
    form->FMPACselect.choose(0);
    EXPECT_FALSE(form->fmpic.visible());
}

} // namespace
} // namespace fern::test

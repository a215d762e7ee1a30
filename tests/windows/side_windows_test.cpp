/*
 * Drives the form's side windows through the form fixture: the text viewer opened from four menu
 * choices, the About box's picture and its mail label, and the form's contact item. The
 * constructor starts the form before each test. Handlers that may fail run through EventGate, so a
 * thrown error lands in the fake dialogs' error list as it would at run time.
 */
#include "core/event_gate.h"
#include "form_fixture.h"

namespace fern::test {
namespace {

class SideWindows : public FormFixture {
protected:
    SideWindows() { started(); }
    /// Runs a player's event as the window system does: a failure goes to the error box.
    void event(const std::function<void()>& handler) { EventGate(dialogs).run(handler); }
};

TEST_F(SideWindows, TheViewerShowsEachTextUnderItsCaptionReadAnewAtEveryChoice)
{
    // choose is a pointer to a TForm1 menu handler, called on the fixture's form through .*.
    struct Case { void (TForm1::*choose)(); const char* file; const char* caption; };
    for (const Case& c : {Case{&TForm1::fmsxhelpClick, "fmsx-dos.txt", "fMSX-Dos manual"},
                          Case{&TForm1::Info1Click, "About.txt", "Info - FERN MSX Front-End 2.0G"},
                          Case{&TForm1::FERNCFG1Click, "FERN.CFG", "View FERN.CFG file"},
                          Case{&TForm1::Konamicombos1Click, "combo.txt", "Konami Cartridge Combo's"}}) {
        SCOPED_TRACE(c.file);
        // The text holds a blank line and ends in CRLF, so the viewer must keep the empty line and
        // add none at the end.
        files.addFile(path(c.file), std::string(c.file) + "\r\n\r\nlast line\r\n");
        (*form.*c.choose)();
        EXPECT_EQ(reader.reader.caption(), c.caption);
        EXPECT_EQ(reader.fmsxman.lines(), (std::vector<std::string>{c.file, "", "last line"}));
        EXPECT_TRUE(reader.reader.visible());
        // Changing the file and choosing again checks that the text is read anew, not kept from
        // the first choice.
        files.addFile(path(c.file), "changed");
        (*form.*c.choose)();
        EXPECT_EQ(reader.fmsxman.lines(), std::vector<std::string>{"changed"});
    }
}

TEST_F(SideWindows, AMissingTextIsReportedAndTheViewerKeepsItsTextUnderTheNewCaption)
{
    files.addFile(path("fmsx-dos.txt"), "manual");
    form->fmsxhelpClick();
    // After the viewer's Button1Click, the failing choice must leave the viewer hidden. Its
    // caption still changes and its old text stays.
    reader.Button1Click();
    event([&] { form->Konamicombos1Click(); });
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"Cannot open file /FRONT/combo.txt"});
    EXPECT_EQ(reader.reader.caption(), "Konami Cartridge Combo's");
    EXPECT_EQ(reader.fmsxman.lines(), std::vector<std::string>{"manual"});
    EXPECT_FALSE(reader.reader.visible());
}

TEST_F(SideWindows, TheAboutBoxsPictureClicksLoadTheirPicturesAndADoubleClickCloses)
{
    struct Case { bool logoThere; const char* picture; bool stillOpen; std::vector<std::string> errors; };
    for (const Case& c : {Case{true, "fernlogo.bmp", false, {}},
                          Case{false, "kelp.bmp", true, {"Cannot open file /FRONT/images/fernlogo.bmp"}}}) {
        SCOPED_TRACE(c.picture);
        files.addFile(path("images/kelp.bmp"), "BM");
        if (c.logoThere)
            files.addFile(path("images/fernlogo.bmp"), "BM");
        else
            files.remove(path("images/fernlogo.bmp"));
        // Errors from the previous case are cleared so that each case sees only its own.
        dialogs.shown.clear();
        form->About1Click();
        // A double click's first click arrives on its own.
        event([&] { about.Image1.click(); });
        EXPECT_EQ(about.Image1.file(), path("images/kelp.bmp"));
        event([&] { about.Image1.dblClick(); });
        // When fernlogo.bmp is missing, the double click reports it, the image keeps kelp.bmp and
        // the box stays open.
        EXPECT_EQ(about.Image1.file(), path(std::string("images/") + c.picture));
        EXPECT_EQ(about.Form3.visible(), c.stillOpen);
        EXPECT_EQ(dialogs.errors(), c.errors);
    }
}

TEST_F(SideWindows, TheAboutBoxsMailLabelAndContactFernWriteToTheAddressTheBoxShows)
{
    about.Label2.click();
    form->ContactUS1.click();
    // Both the label click and the contact item must open the same mailto link, built from the
    // label's caption.
    const std::string mail = "mailto:" + about.Label2.caption();
    EXPECT_EQ(shell.urls, (std::vector<std::string>{mail, mail}));
}

} // namespace
} // namespace fern::test

// The side windows' wiring, offscreen: the main window's text and link items and every side
// window's items, buttons, pictures and labels reach their handlers.

#include "view_fixture.h"
#include "qt/about_view.h"
#include "qt/cpu_info_view.h"
#include "qt/midi_player_view.h"
#include "qt/reader_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace fern::test {
namespace {

using SideWiring = ShownViewFixture;

TEST_F(SideWiring, EachTextAndLinkItemOfTheMainMenusReachesItsHandler)
{
    // Each file's content is its own name, so the reader's single line tells which file an item
    // opened.
    for (const char* file : {"fmsx-dos.txt", "About.txt", "combo.txt", "FERN.CFG"})
        files.addFile(std::string("/app/") + file, file);
    // A null text marks an item that opens an address instead of the reader.
    struct Case { const char* item; const char* text; }; // the text the viewer shows; none for a link
    const Case cases[] = {{"fmsxhelp", "fmsx-dos.txt"}, {"Info1", "About.txt"}, {"FERNCFG1", "FERN.CFG"},
                          {"Konamicombos1", "combo.txt"}, {"DownloadROMPAK1", nullptr}, {"Downloademulator1", nullptr},
                          {"Downloadgames1", nullptr}, {"ContactUS1", nullptr}, {"ContactFERN1", nullptr},
                          {"FERNonline1", nullptr}, {"Lookforupdate1", nullptr}, {"GotoMSXDatabase1", nullptr}};
    // The set holds every address seen so far, so two items opening the same address fail the
    // insert check.
    std::set<std::string> addresses;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto* item = view->findChild<QAction*>(c.item);
        ASSERT_NE(item, nullptr);
        // The reader is closed before each item, so a visible reader afterwards shows that this
        // item opened it.
        reader.reader.close();
        // The count before the trigger shows whether this item opened an address, not an earlier
        // one.
        const auto opened = shell.urls.size();
        item->trigger();
        if (c.text) {
            EXPECT_TRUE(reader.reader.visible());
            EXPECT_EQ(reader.fmsxman.lines(), std::vector<std::string>{c.text});
            EXPECT_EQ(shell.urls.size(), opened);
        } else {
            ASSERT_EQ(shell.urls.size(), opened + 1);
            const std::string& address = shell.urls.back();
            EXPECT_TRUE(address.starts_with("https://") || address.starts_with("mailto:")) << address;
            EXPECT_TRUE(addresses.insert(address).second) << "an address of its own: " << address;
        }
    }
}

TEST_F(SideWiring, EachSideWindowsQuitItemAndCloseButtonHideIt)
{
    // Each case pairs a side window's model, a function that makes a fresh view for it, and the
    // name of the control to press.
    struct Case { Window& window; std::function<std::unique_ptr<QWidget>()> make; const char* control; };
    const auto readerView = [&] { return std::make_unique<ReaderView>(reader, gate); };
    const auto cpuView = [&] { return std::make_unique<CpuInfoView>(cpuInfo, gate); };
    // The reader and the CPU window appear twice, once for each control, and each case makes a new
    // view.
    const Case cases[] = {{reader.reader, readerView, "Quit1"},
                          {reader.reader, readerView, "Button1"},
                          {about.Form3, [&] { return std::make_unique<AboutView>(about, gate); }, "Quit1"},
                          {cpuInfo.Form4, cpuView, "Quit1"},
                          {cpuInfo.Form4, cpuView, "Button1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.name() + " " + c.control);
        const auto side = c.make();
        // The view is made before the model is shown, so it follows the model's show.
        c.window.show();
        QApplication::processEvents();
        ASSERT_TRUE(side->isVisible());
        QObject* control = side->findChild<QObject*>(c.control);
        ASSERT_NE(control, nullptr);
        // Quit1 is a menu item and Button1 a button; any control that is not an action is clicked
        // as a button.
        if (auto* item = qobject_cast<QAction*>(control))
            item->trigger();
        else
            qobject_cast<QAbstractButton*>(control)->click();
        EXPECT_FALSE(c.window.visible());
        EXPECT_FALSE(side->isVisible());
    }
}

TEST_F(SideWiring, TheLogosShowUntilAClickLoadsAPictureAndTheMailLabelWritesToItsAddress)
{
    files.addFile("/app/images/kelp.bmp", "BM");
    files.addFile("/app/images/fernlogo.bmp", "BM");
    AboutView box(about, gate);
    MidiPlayerView player(midiWindow, gate);
    // Both logos are loaded when the windows are made, before any click.
    for (QWidget* window : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&player)})
        EXPECT_FALSE(window->findChild<QLabel*>("Image1")->pixmap().isNull()) << window->objectName().toStdString();

    about.Form3.show();
    QApplication::processEvents();
    auto* picture = box.findChild<QLabel*>("Image1");
    // A single click loads kelp.bmp; a double click loads fernlogo.bmp and also closes the About
    // window.
    QTest::mouseClick(picture, Qt::LeftButton);
    EXPECT_EQ(about.Image1.file(), "/app/images/kelp.bmp");
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_EQ(about.Image1.file(), "/app/images/fernlogo.bmp");
    EXPECT_FALSE(about.Form3.visible());

    // The link text "#" is ignored: the address comes from the label's caption, with mailto: in
    // front.
    emit box.findChild<QLabel*>("Label2")->linkActivated("#");
    EXPECT_EQ(shell.urls, std::vector<std::string>{"mailto:" + about.Label2.caption()});
}

} // namespace
} // namespace fern::test

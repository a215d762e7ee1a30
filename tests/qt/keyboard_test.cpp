// Every window from the keyboard and a screen reader: each control that can be used is reached by
// Tab and has a name to speak; pictures that act as buttons react to Space and Enter.

#include "view_fixture.h"
#include "qt/about_view.h"
#include "qt/binder.h"
#include "qt/cpu_info_view.h"
#include "qt/library_view.h"
#include "qt/midi_player_view.h"
#include "qt/reader_view.h"
#include "qt/space_view.h"
#include "qt/tips_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

namespace fern::test {
namespace {

bool isControl(const QWidget* widget)
{
    if (qobject_cast<const QScrollBar*>(widget))
        return false; // a part of the text or list it scrolls
    if (qobject_cast<const QHeaderView*>(widget))
        return false; // a part of its table; a window sorts from the keyboard with a list of its own
    if (auto* picture = qobject_cast<const PictureBox*>(widget))
        return picture->isClickable();
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

// The controls of `window` that a player can see and use but not reach with Tab, or that have no
// accessible name; each as "objectName: what is wrong".
std::vector<std::string> keyboardProblems(QWidget& window)
{
    std::set<const QWidget*> reached;
    for (QWidget* at = window.nextInFocusChain(); at && at != &window; at = at->nextInFocusChain())
        if (at->isVisible() && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
            reached.insert(at);
    std::vector<std::string> problems;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        // A combo's own line edit or list is reached through the combo.
        if (!isControl(widget) || !widget->isVisible() || !widget->isEnabled() ||
            qobject_cast<QComboBox*>(widget->parentWidget()))
            continue;
        const std::string name = widget->objectName().toStdString();
        if (!reached.count(widget))
            problems.push_back(name + ": not reached by Tab");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            problems.push_back(name + ": no accessible name");
    }
    return problems;
}

class Keyboard : public ViewFixture {
protected:
    Keyboard()
    {
        files.volumeList = {"/"};
        files.addFile("/games/KNIGHT.ROM");
        open("/app/", "/games");
    }
};

TEST_F(Keyboard, EveryControlOfTheMainWindowIsReachedAndNamedAtEachHeight)
{
    for (auto click : {&TForm1::toonClick, &TForm1::toon2Click}) {
        EXPECT_EQ(keyboardProblems(*view), std::vector<std::string>{}) << form->window.height();
        (form.get()->*click)();
        QApplication::processEvents();
    }
    EXPECT_EQ(keyboardProblems(*view), std::vector<std::string>{}) << form->window.height();
}

TEST_F(Keyboard, EveryControlOfEachSideWindowIsReachedAndNamed)
{
    struct Case { Window& window; std::function<std::unique_ptr<QWidget>()> make; };
    const Case cases[] = {
        {reader.reader, [&] { return std::make_unique<ReaderView>(reader, gate); }},
        {about.Form3, [&] { return std::make_unique<AboutView>(about, gate); }},
        {cpuInfo.Form4, [&] { return std::make_unique<CpuInfoView>(cpuInfo, gate); }},
        {tips.Form5, [&] { return std::make_unique<TipsView>(tips, gate); }},
        {midiWindow.Form6, [&] { return std::make_unique<MidiPlayerView>(midiWindow, gate); }},
        {space.Space, [&] { return std::make_unique<SpaceView>(space, gate); }},
        {library.library, [&] { return std::make_unique<LibraryView>(library, gate); }},
    };
    library.showGames(std::vector<library::LibraryGame>{}, {{"/games/Empty.rom", "the file is empty"}}); // its button shows
    for (const Case& c : cases) {
        const auto side = c.make();
        c.window.show();
        QApplication::processEvents();
        EXPECT_EQ(keyboardProblems(*side), std::vector<std::string>{}) << c.window.name();
        c.window.close();
    }
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

TEST_F(Keyboard, APictureThatActsAsAButtonIsClickedWithSpaceOrEnterButNotByAHeldKey)
{
    files.addFile("/app/images/kelp.bmp", "BM");
    AboutView box(about, gate);
    about.Form3.show();
    QApplication::processEvents();
    auto* picture = box.findChild<PictureBox*>("Image1");
    ASSERT_TRUE(picture && picture->isClickable());
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Name).isEmpty());
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        about.Image1.show(""); // back to the stored logo
        QTest::keyClick(picture, static_cast<Qt::Key>(key));
        EXPECT_EQ(about.Image1.file(), "/app/images/kelp.bmp") << key;
    }
    about.Image1.show("");
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(picture, &held);
    EXPECT_EQ(about.Image1.file(), "");
}

TEST_F(Keyboard, TheRunningGameMenuOpensWithAltRAndEachCommandGoesByItsOwnLetterAndSpokenName)
{
    files.addDirectory("/app");
    form->startknop.click();
    emulator.sockets[4001] = "/run/socket.4001";
    form->runningWatch.tick();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    QTest::keyClick(view.get(), Qt::Key_R, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Running game");
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(menu);
    QStringList names;
    std::set<QChar> letters;
    for (int i = 0; i < spoken->childCount(); ++i)
        names << spoken->child(i)->text(QAccessible::Name);
    for (QAction* item : menu->actions()) {
        const auto mark = item->text().indexOf('&');
        ASSERT_GE(mark, 0) << item->text().toStdString();
        EXPECT_TRUE(letters.insert(item->text().at(mark + 1).toLower()).second) << item->text().toStdString();
    }
    EXPECT_EQ(names, (QStringList{"Stop the game", "Pause", "Reset", "Take the cover from the screen", "Save state",
                                  "Load state", "Start afresh", "Next disk", "Previous disk"}));

    QTest::keyClick(menu, Qt::Key_R);
    ASSERT_EQ(emulator.sent.size(), 1u);
    EXPECT_EQ(emulator.sent.back().command, "reset");
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

TEST_F(Keyboard, CtrlZBringsTheDeletedGameBackUnlessTheFocusIsInATextField)
{
    for (const char* picture : {"brain.bmp", "brainactive.bmp", "none.bmp"})
        files.addFile(std::string("/app/images/") + picture, "BM");
    table.seed({{"Rom", "Knightmare", "KNIGHT.ROM", "", "", "", "MSX1", "", "", "none.bmp", ""}});
    open("/app/", "/games");
    form->toonClick(); // the command line's row
    dialogs.answers = {false};
    form->FileListBox1.select(0);
    form->Button2.click();
    ASSERT_EQ(table.recordCount(), 0);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    auto* undo = view->findChild<QAction*>("undoDelete");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "&Undo delete");
    EXPECT_TRUE(undo->isEnabled());

    for (const char* textField : {"editname", "editline", "start"}) {
        auto* field = view->findChild<QLineEdit*>(textField);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(table.recordCount(), 0) << textField << " keeps Ctrl+Z for its own undo";
    }
    auto* machine = view->findChild<QComboBox*>("computer");
    machine->setFocus();
    QTest::keyClick(machine, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(form->databaseline.caption(), "Knightmare");
    EXPECT_FALSE(undo->isEnabled());
}

} // namespace
} // namespace fern::test

namespace fern::test {
namespace {

// A player browses unknown games with the arrow keys and types a letter of the next one's name.
// Asking on: each new file asks, and a "y" typed after the question would answer it; asking off
// (switched from the Options menu by its letter): nothing is asked, nothing added, the Brain box
// says "Not found", and the switch is kept in the launcher's switches file.
TEST_F(Keyboard, BrowsingUnknownGamesByKeyboardAsksOnlyWhileAskingToAddIsOn)
{
    for (const char* picture : {"brain.bmp", "brainactive.bmp", "none.bmp"})
        files.addFile(std::string("/app/images/") + picture, "BM");
    for (const char* game : {"ANTARES.ROM", "BOSCONIAN.ROM", "YIEARKUNGFU.ROM"})
        files.addFile(std::string("/games/") + game);
    struct Case {
        bool switchOff;
        std::size_t questions;
        const char* saved;
    };
    for (const Case c : {Case{false, 3, nullptr}, Case{true, 0, "AskToAdd=0\r\n"}}) {
        files.files.erase("/app/switches.CFG");
        open("/app/", "/games");
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        if (c.switchOff) {
            QTest::keyClick(view.get(), Qt::Key_O, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, Qt::Key_A);
        }
        EXPECT_EQ(form->askToAdd.checked(), !c.switchOff);
        dialogs.shown.clear();
        auto* list = view->findChild<QAbstractItemView*>("FileListBox1");
        list->setFocus();
        for (const auto key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Y})
            QTest::keyClick(list, key);
        std::size_t questions = 0;
        for (const auto& shown : dialogs.shown)
            questions += shown.text == "Game not found! Add to database?";
        EXPECT_EQ(questions, c.questions) << "switched off: " << c.switchOff;
        EXPECT_EQ(dialogs.shown.size(), c.questions);
        EXPECT_EQ(table.recordCount(), 0);
        EXPECT_EQ(form->brain.caption(), "Not found");
        EXPECT_EQ(files.read("/app/switches.CFG"), c.saved ? std::optional<std::string>(c.saved) : std::nullopt);
    }
}

} // namespace
} // namespace fern::test

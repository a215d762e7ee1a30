// The game library window as a player uses it: Ctrl+L, typing in Search, the arrow keys, Enter,
// Ctrl+Enter, a double click and Escape, with the main window's real handlers behind it.

#include "view_fixture.h"
#include "qt/library_view.h"
#include "windows/game_library.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace fern::test {
namespace {

using library::GameKind;
using library::LibraryGame;

// The file name is the part after the last '/', so "/games/Z/Zanac (1986)(Compile).zip" gives
// "Zanac (1986)(Compile).zip"; a path with no '/' makes rfind return npos, npos + 1 wraps to 0,
// and the whole path is used.
LibraryGame game(std::string path, std::string title, GameKind kind, bool missing = false)
{
    LibraryGame row;
    row.path = std::move(path);
    row.fileName = row.path.substr(row.path.rfind('/') + 1);
    row.title = std::move(title);
    row.kind = kind;
    row.missing = missing;
    return row;
}

class LibraryWindow : public ViewFixture {
protected:
    LibraryWindow()
    {
        files.volumeList = {"/"};
        addProgramFiles();
        // Bubble Bobble's file is present too, so only its row's missing flag, not the file
        // system, makes it unplayable in the tests.
        for (const char* file : {"/games/Knightmare (1986)(Konami).rom", "/games/Z/Zanac (1986)(Compile).zip",
                                 "/games/Aleste (1988)(Compile).dsk", "/gone/Bubble Bobble.rom"})
            files.addFile(file);
        open("/app/", "/");
        // The rows are given unsorted; the view lists them by title, which is the order the
        // arrow-key test relies on.
        library.showGames({game("/games/Knightmare (1986)(Konami).rom", "Knightmare", GameKind::Cartridge),
                           game("/games/Z/Zanac (1986)(Compile).zip", "Zanac", GameKind::Cartridge),
                           game("/games/Aleste (1988)(Compile).dsk", "Aleste", GameKind::Disk),
                           game("/gone/Bubble Bobble.rom", "Bubble Bobble", GameKind::Cartridge, true)},
                          {});
        // The view is made after the rows are shown, so it starts with all four games.
        libraryView = std::make_unique<LibraryView>(library, gate);
        view->activateWindow();
        // Key clicks reach Ctrl+L only while the main window is active, and the later focus checks
        // need the library window active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        // Ctrl+L on the main window opens the library.
        QTest::keyClick(view.get(), Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitForWindowActive(libraryView.get()));
        // Both widgets are found by object name; a renamed widget leaves a null pointer here and
        // every test crashes.
        search = libraryView->findChild<QLineEdit*>("search");
        games = libraryView->findChild<QTableView*>("games");
    }

    // Both point to children that libraryView owns, so they stay valid only while libraryView
    // lives.
    QLineEdit* search = nullptr;
    QTableView* games = nullptr;
    std::unique_ptr<LibraryView> libraryView;
};

TEST_F(LibraryWindow, TypingFiltersAndEnterInSearchPutsTheFirstGameShownIntoSlot1AndItsLine)
{
    ASSERT_EQ(QApplication::focusWidget(), search);
    EXPECT_EQ(libraryView->windowTitle(), "Game library");
    EXPECT_EQ(games->model()->rowCount(), 4);
    // "ZAN" in capitals still matches "Zanac", so the filter ignores case.
    QTest::keyClicks(search, "ZAN");
    EXPECT_EQ(games->model()->rowCount(), 1);
    // The status line counts the whole library, not the filtered rows, so it stays at 4 while one
    // row is shown.
    EXPECT_EQ(libraryView->findChild<QLabel*>("status")->text(), "4 games");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(form->media().SlotAPath, "/games/Z/Zanac (1986)(Compile).zip");
    EXPECT_EQ(form->slotatext.caption(), "Zanac (1986)(Compile).zip");
    // rfind from position 0 checks only that the line starts with the path; anything after the
    // path is allowed.
    EXPECT_EQ(form->editline.text().rfind("/games/Z/Zanac (1986)(Compile).zip", 0), 0u) << form->editline.text();
    EXPECT_EQ(form->FileListBox1.directory(), "/") << "the file list stays where it was";
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{});
}

TEST_F(LibraryWindow, ArrowsPickARowEnterPutsItInCtrlEnterStartsItAMissingGameStaysEscapeClosesAndSearchHasTheFocusAgain)
{
    // Rows by title: Aleste, Bubble Bobble (its folder missing at the last scan), Knightmare, Zanac.
    QTest::keyClick(search, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), games);
    // The first Down moves the focus from Search to the first row, Aleste; as a disk game it goes
    // to drive A and leaves slot A empty.
    QTest::keyClick(games, Qt::Key_Return);
    EXPECT_EQ(form->media().DiskAPath, "/games/Aleste (1988)(Compile).dsk");
    EXPECT_TRUE(form->media().SlotAPath.empty());

    // The second Down reaches Bubble Bobble; Enter on it changes nothing because its row is marked
    // missing.
    QTest::keyClick(games, Qt::Key_Down);
    QTest::keyClick(games, Qt::Key_Return);
    EXPECT_TRUE(form->media().SlotAPath.empty()) << "a missing game is not playable";

    QTest::keyClick(games, Qt::Key_Down);
    QTest::keyClick(games, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form->media().SlotAPath, "/games/Knightmare (1986)(Konami).rom");
    EXPECT_EQ(launcher.starts.size(), 1u) << "Ctrl+Enter presses MSX! too";

    // Escape hides both the library window and its view.
    QTest::keyClick(games, Qt::Key_Escape);
    EXPECT_FALSE(library.library.visible());
    EXPECT_FALSE(libraryView->isVisible());

    // Opened again, the window starts from Search, not where the focus was left.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QTest::keyClick(view.get(), Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(libraryView.get()));
    EXPECT_EQ(QApplication::focusWidget(), search);
}

TEST_F(LibraryWindow, TabGoesFromSearchToFilterAndOrderToTheGamesAndOnAndTheOrderIsChosenByKeyboard)
{
    QStringList order;
    // Each Tab is sent to whatever widget has the focus now, so seven clicks record the whole
    // order, starting from Search.
    for (int i = 0; i < 7; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"search", "filter", "sort", "games", "folders", "play", "addFolder"}));

    // Alt+O reaches the order; Down picks "Title, reversed".
    QTest::keyClick(libraryView.get(), Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "sort");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // Column 1 holds the title.
    const QModelIndex top = games->model()->index(0, 1);
    EXPECT_EQ(top.data().toString(), "Zanac");
}

} // namespace
} // namespace fern::test

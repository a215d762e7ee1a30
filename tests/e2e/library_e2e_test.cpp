// The game library in the whole program: a folder given as the argument opens the library over
// the main window, its games are scanned off the window's thread, and a game found by typing goes
// into slot 1 and its path into the option line.

#include "end_to_end.h"
#include "library_window.h"

#include "../library/archives.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace fern::test {

namespace {

TEST_F(EndToEnd, AFolderArgumentOpensTheLibraryAndEnterOnASearchPutsTheGameInSlot1AndTheLine)
{
    const fs::path collection = root / "collection \xE9t\xE9";
    write(collection / "Konami" / "Knightmare (1986)(Konami).rom", std::string(32768, 'K'));
    write(collection / "Zanac (1986)(Compile).zip",
          library::test::zip({{"Zanac (1986)(Compile).rom", std::string(32768, 'Z')}}));
    write(collection / "notes.txt", "not a game");
    run(
        [&](TForm1& form, QMainWindow& window) {
            QWidget* library = libraryWithRows(2);
            ASSERT_NE(library, nullptr);
            EXPECT_TRUE(window.isVisible());
            EXPECT_EQ(form.slotatext.caption(), "None") << "the start-up went on as without an argument";
            EXPECT_EQ(library->findChild<QLabel*>("status")->text().toStdString(), "2 games");
            auto* search = library->findChild<QLineEdit*>("search");
            ASSERT_EQ(QApplication::focusWidget(), search);
            QTest::keyClicks(search, "zanac");
            QTest::keyClick(search, Qt::Key_Return);
            const std::string zip = (collection / "Zanac (1986)(Compile).zip").string();
            EXPECT_EQ(form.media().SlotAPath, zip);
            EXPECT_EQ(form.editline.text().rfind(zip + " ", 0), 0u) << form.editline.text();
        },
        {collection.string()});
    EXPECT_TRUE(fs::exists(app / "MSXDATA" / "library.db"));
}

} // namespace
} // namespace fern::test

// What a failed event leaves on screen: the command line follows the controls, and a library's
// report waits behind the error box's details button.

#include "view_fixture.h"
#include "platform/native/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <sqlite3.h>

namespace fern::test {
namespace {

class FailedEvent : public ViewFixture {
protected:
    FailedEvent()
    {
        files.volumeList = {"/"};
        addProgramFiles();
        files.addFile("/games/KNIGHT.ROM");
        files.addFile("/games/ZANAC.ROM");
    }

    /// The window on a table that knows KNIGHT.ROM, picked and its settings accepted.
    void startWithKnightmare()
    {
        table.reset();
        table.seed({{"Rom", "Knightmare", "KNIGHT.ROM", "Konami 16kB", "512", "256", "MSX1", "Yes", "FM-PAC OFF",
                     "none.bmp", "0"}});
        open("/app/", "/games");
        buildEveryBand(); // the command line's edit is built when the window first grows to it
        dialogs.answers = {true};
        pickInTheList("KNIGHT.ROM");
        dialogs.shown.clear();
    }
    void pickInTheList(const QString& name)
    {
        auto* list = view->findChild<QListWidget*>("FileListBox1");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found.front());
    }
    /// The line on screen is the line the controls make.
    void expectTheLineFollowsTheControls(const std::string& why)
    {
        EXPECT_EQ(form->editline.text(), form->commandLine()) << why;
        EXPECT_EQ(view->findChild<QLineEdit*>("editline")->text().toStdString(), form->commandLine()) << why;
    }
};

TEST_F(FailedEvent, AnOptionWhoseRecordAnotherProgramDeletedStillReachesTheLine)
{
    struct Case { const char* list; int item; };
    for (const Case c : {Case{"computer", 2}, Case{"Sram", 0}, Case{"Svram", 0}, Case{"sccselect", 0},
                         Case{"FMPACselect", 1}, Case{"slota", 5}, Case{"slotb", 4}}) {
        startWithKnightmare();
        SqliteGameTable other;
        other.open(table.file());
        other.remove();
        other.close();
        auto* list = view->findChild<QComboBox*>(c.list);
        list->setCurrentIndex(c.item);
        emit list->activated(c.item);
        EXPECT_EQ(dialogs.errors(),
                  std::vector<std::string>{"The game record no longer exists; another program may have deleted it."})
            << c.list;
        expectTheLineFollowsTheControls(c.list);
    }
}

TEST_F(FailedEvent, APickWhoseLookupMeetsABusyTableStillReachesTheLine)
{
    startWithKnightmare();
    form->EditGamename.edit("Knightmare II"); // left unposted: the lookup's first move must write it
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(table.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    pickInTheList("ZANAC.ROM");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"The game table is in use by another program"});
    EXPECT_EQ(form->editline.text().rfind("/games/ZANAC.ROM ", 0), 0u) << form->editline.text();
    expectTheLineFollowsTheControls("busy");
}

TEST(ErrorBox, ShowsTheFirstLineWithTheLibrarysReportBehindTheDetailsButton)
{
    QtDialogs dialogs("FERN");
    QString text, details;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        details = box->detailedText();
        box->accept();
    });
    EventGate(dialogs).run([] {
        throw reportedError("No audio output: neither PulseAudio nor ALSA could be opened\n\n"
                            "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"
                            "fluidsynth: error: Failed to open the \"default\" audio device\n");
    });
    EXPECT_EQ(text, "No audio output: neither PulseAudio nor ALSA could be opened");
    EXPECT_EQ(details, "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n"
                       "fluidsynth: error: Failed to open the \"default\" audio device");
}

TEST(OpenDialog, OffersEveryFilterItIsGivenTheFirstChosen)
{
    QtDialogs dialogs("FERN");
    QStringList offered;
    QString chosen;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameFilters();
        chosen = dialog->selectedNameFilter();
        dialog->reject();
    });
    const RecordPanelControls record;
    EXPECT_EQ(dialogs.openFile(record.OpenDialog1), std::nullopt);
    EXPECT_EQ(offered, (QStringList{"BMP (*.bmp)", "PNG (*.png)", "JPEG (*.jpg *.jpeg)"}));
    EXPECT_EQ(chosen, "BMP (*.bmp)");
}

} // namespace
} // namespace fern::test

// The Machines window offscreen, on a test home that holds a machine with a drive of the test's
// own: openMSX is a stand-in that lets only that machine run, so every machine is asked in a blink.

#include "machines/machine_tests.h"
#include "qt/machines_view.h"

#include "drive_machine_home.h"
#include "saved_variable.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QProgressBar>
#include <QTest>
#include <QTreeWidget>

#include <csignal>
#include <sstream>

namespace fern::test {
namespace {

namespace fs = std::filesystem;

class MachinesWindow : public ::testing::Test {
protected:
    MachinesWindow() : root(scratchFolder("machines-window")), saved("OPENMSX_HOME")
    {
        ::setenv("OPENMSX_HOME", (root / "home").c_str(), 1);
        writeDriveMachine(root / "home");
        writeFile(root / "openmsx", "#!/bin/sh\necho \"$4\" >> '" + (root / "asked").string() + "'\n[ \"$4\" = " + DriveMachine +
                                        " ] && exit 0\necho 'Fatal error: Couldn'\"'\"'t find ROM file for \"BIOS\"'\nexit 1\n");
        fs::permissions(root / "openmsx", fs::perms::owner_all);
        writeFile(root / "emulator" / "machines.txt", "# my notes\nMSX2 50Hz C-BIOS_MSX2\r\nMSX2 60Hz C-BIOS_MSX2_BR\n");
    }
    ~MachinesWindow() override { fs::remove_all(root); }

    // Opens the window and waits for its test to end.
    void openAndTest(MachinesView& view)
    {
        view.show();
        view.startTesting();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view.busy(); }, 30000));
        QCoreApplication::processEvents();
    }

    fs::path root;
    SavedVariable saved;
};

TEST_F(MachinesWindow, ListsTheHomesMachineWithADriveAndChoosingItWritesTheMachineFile)
{
    MachinesView view((root / "emulator").string() + "/", (root / "openmsx").string());
    openAndTest(view);
    auto* list = view.findChild<QTreeWidget*>("machineList");
    const auto found = list->findItems(QString(DriveMachine) + " (yours)", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->parent()->text(0), "MSX2");
    EXPECT_EQ(found[0]->text(5), "yes"); // drive
    EXPECT_EQ(found[0]->text(6), "yes"); // can run
    const auto refused = list->findItems("Philips_NMS_8250", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0]->text(6), "no: Couldn't find ROM file for \"BIOS\"");
    auto* progress = view.findChild<QProgressBar*>("testProgress");
    EXPECT_EQ(progress->value(), progress->maximum());
    EXPECT_GE(progress->maximum(), 200);

    auto* choice = view.findChild<QComboBox*>("choice_MSX2_50");
    const int item = choice->findData(QByteArray(DriveMachine));
    ASSERT_GE(item, 0);
    // Only machines that can run are offered, and the present choice.
    EXPECT_EQ(choice->count(), 2);
    choice->setFocus();
    QTest::keyClick(choice, Qt::Key_Down);
    EXPECT_EQ(slurp(root / "emulator" / "machines.txt"),
              std::string("# my notes\nMSX2 50Hz ") + DriveMachine + "\r\nMSX2 60Hz C-BIOS_MSX2_BR\n");
    // The answers are kept for the bridge, and the next opening asks openMSX nothing.
    const auto kept = machines::readAnswers((root / "emulator" / machines::AnswersFileName).string(),
                                            machines::currentFingerprint((root / "openmsx").string()));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->answers.at(DriveMachine).canRun);
    const std::string asked = slurp(root / "asked");
    MachinesView again((root / "emulator").string() + "/", (root / "openmsx").string());
    openAndTest(again);
    EXPECT_EQ(slurp(root / "asked"), asked);
    EXPECT_EQ(again.findChild<QTreeWidget*>("machineList")
                  ->findItems(QString(DriveMachine) + " (yours)", Qt::MatchExactly | Qt::MatchRecursive)[0]
                  ->text(6)
                  .toStdString(),
              "yes");
}

// Files dropped on the window are copied into openMSX's system ROM folder, and openMSX is asked
// again, since what it can run may have changed.
TEST_F(MachinesWindow, DroppedSystemRomsAreCopiedAndTheMachinesAskedAgain)
{
    MachinesView view((root / "emulator").string() + "/", (root / "openmsx").string());
    openAndTest(view);
    const auto askedBefore = slurp(root / "asked").size();
    writeFile(root / "mine" / "nms8250_basic-bios2.rom", std::string(32768, 'b'));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((root / "mine" / "nms8250_basic-bios2.rom").string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.busy(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(slurp(root / "home" / "share" / "systemroms" / "nms8250_basic-bios2.rom"), std::string(32768, 'b'));
    EXPECT_TRUE(fs::exists(root / "mine" / "nms8250_basic-bios2.rom"));
    EXPECT_GT(slurp(root / "asked").size(), askedBefore * 2 - 1) << "every machine asked again";
    EXPECT_NE(view.findChild<QLabel*>("statusLine")->text().toStdString().find("nms8250_basic-bios2.rom: copied to "),
              std::string::npos);
}

TEST_F(MachinesWindow, EscapeClosesItWhileItTests)
{
    writeFile(root / "openmsx", "#!/bin/sh\necho $$ >> '" + (root / "pids").string() + "'\nexec sleep 30\n");
    MachinesView view((root / "emulator").string() + "/", (root / "openmsx").string());
    view.show();
    view.startTesting();
    // Once openMSX (the stand-in that hangs) is being asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slurp(root / "pids").empty(); }, 20000));
    EXPECT_TRUE(view.busy());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(view.busy());
    // The tests were ended with it: no openMSX is left behind.
    std::istringstream pids(slurp(root / "pids"));
    int count = 0;
    for (pid_t pid; pids >> pid; ++count)
        EXPECT_NE(::kill(pid, 0), 0) << pid;
    EXPECT_GT(count, 0);
}

} // namespace
} // namespace fern::test

// The views' wiring, offscreen: each control reaches its handler, the model drives its widget, and
// dialogs are answered by a fake so nothing blocks.

#include "view_fixture.h"
#include "qt/command_rows.h"
#include "qt/main_window.h"
#include "qt/record_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace fern::test {
namespace {

// Fixture for the wiring tests: the main window over an in-memory file system whose only volume is
// "/". The program files lie under "/app/", and a "/games" folder holds two ROMs and a "konami"
// subfolder. The window opens with "/games" as its start directory.
class Wiring : public ViewFixture {
protected:
    /// With `everyBand`, every band is built first (buildEveryBand).
    explicit Wiring(bool everyBand = true)
    {
        files.volumeList = {"/"};
        // The saved settings line begins with 1, which selects MSX2, so the tests below start on
        // item 1 of "computer".
        addProgramFiles();
        // The file list shows these as KNIGHT.ROM at row 0 and ZANAC.ROM at row 1; the folder
        // becomes the third row of the folder list, below "/" and "games".
        files.addFile("/games/KNIGHT.ROM");
        files.addFile("/games/ZANAC.ROM");
        files.addDirectory("/games/konami");
        open("/app/", "/games");
        // Most tests read controls of the advanced and record bands, which exist only after the
        // window has once grown to them; FreshWindow passes false.
        if (everyBand)
            buildEveryBand();
    }

    // Looks a widget up by object name among the view's children; a miss records a non-fatal
    // failure naming it and returns null.
    template <typename T> T* find(const char* name) const
    {
        auto* widget = view->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Sends only a key press, synchronously and straight to `target`, so the key reaches that
    // widget whatever holds the focus; no release follows.
    void press(QWidget* target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
};

TEST_F(Wiring, EveryControlHasItsWidgetAndEveryClickableOneItsHandler)
{
    // unwired skips any button that is hidden or disabled, so toon2 is made visible before the
    // third level to get its button probed too.
    form->toonClick();
    form->toon2.setVisible(true);
    form->toon2Click();
    // An empty list means each control has its widget and handler, and each shown widget, acted on
    // as a player would, reaches its handler.
    EXPECT_EQ(unwired(form->controls(), *view), std::vector<std::string>{});
    // The group boxes a file can be dropped on, named for screen readers and tests.
    for (const char* name : {"GroupBox2", "GroupBox6", "GroupBox7", "drives", "GroupBox1"})
        EXPECT_NE(view->findChild<QGroupBox*>(name), nullptr) << name;
}

TEST_F(Wiring, MenusCarryTheirCaptionsAndStates)
{
    QStringList titles;
    for (QAction* menu : view->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Command", "Se&ttings", "&Options", "&Emulator", "&Running game",
                                   "&Games", "&Download", "Onl&ine", "Hel&p"}));
    // Qt shows a doubled ampersand as one literal "&", so the item reads "Save&Quit" with S as its
    // shortcut.
    EXPECT_EQ(find<QAction>("SaveClose1")->text(), "&Save&&Quit");
    EXPECT_FALSE(find<QAction>("Game1")->isVisible());
    EXPECT_FALSE(find<QAction>("BrMSX1")->isEnabled());
    EXPECT_TRUE(find<QAction>("fMSX1")->isChecked());
    EXPECT_FALSE(find<QAction>("Load1")->isCheckable());
    EXPECT_EQ(view->windowTitle(), "FERN MSX Frontend v.2.0G");
}

TEST_F(Wiring, APlayersPickRunsTheHandlerAndTheProgramsChoiceShowsWithoutOne)
{
    auto* machine = find<QComboBox>("computer");
    EXPECT_EQ(machine->currentText(), "MSX2");
    // setCurrentIndex alone emits no activated signal in Qt, so the test emits it as a player's
    // pick would; the handler then adds " -msx1" to the command line.
    machine->setCurrentIndex(0);
    emit machine->activated(0);
    EXPECT_EQ(form->computer.itemIndex(), 0);
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos);
    EXPECT_EQ(find<QLineEdit>("editline")->text().toStdString(), form->editline.text());

    // A choice made by the program moves the widget to "MSX2+" without running the change handler,
    // so the line still holds " -msx1" from the earlier pick.
    form->computer.setItemIndex(2);
    EXPECT_EQ(machine->currentText(), "MSX2+");
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos) << "no handler ran";
}

TEST_F(Wiring, SoundChipPicturesAppearWhenTheirChipIsChosen)
{
    struct Case { Combo& chip; const char* picture; };
    // Each chip's picture starts hidden; choose(1) must show it with its image loaded, checked
    // through the label's pixmap.
    for (const Case& c : {Case{form->FMPACselect, "fmpic"}, Case{form->sccselect, "sccpic"}}) {
        auto* box = find<QLabel>(c.picture);
        EXPECT_FALSE(box->isVisible()) << c.picture;
        c.chip.choose(1);
        EXPECT_TRUE(box->isVisible()) << c.picture;
        EXPECT_FALSE(box->pixmap().isNull()) << c.picture;
    }
}

TEST_F(Wiring, SlidersReachTheirHandlersAndLabels)
{
    auto* volume = find<QSlider>("volbar");
    // Widget to model: moving the QSlider updates the model's position and its label. Model to
    // widget: TrackBar1's new position moves its QSlider and speedlabel.
    volume->setValue(3);
    EXPECT_EQ(form->volbar.position(), 3);
    EXPECT_EQ(find<QLabel>("Label12")->text(), "3");
    form->TrackBar1.setPosition(250);
    EXPECT_EQ(find<QSlider>("TrackBar1")->value(), 250);
    EXPECT_EQ(find<QLabel>("speedlabel")->text(), "250");
}

TEST_F(Wiring, TheWheelOverAnUnfocusedComboChangesNothing)
{
    auto* machine = find<QComboBox>("computer");
    view->setFocus();
    // An angle delta of -120 is one notch of a standard wheel, downwards; the combo lacks focus,
    // so model and widget must both stay on item 1 (MSX2).
    QWheelEvent wheel(QPointF(5, 5), machine->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(machine, &wheel);
    EXPECT_EQ(form->computer.itemIndex(), 1);
    EXPECT_EQ(machine->currentIndex(), 1);
}

TEST_F(Wiring, EnterLaunchesUnlessTheFocusedControlTakesItItself)
{
    // press goes straight to the combo, so a closed combo must hand Return on to the default
    // button, and one launch is recorded.
    press(find<QComboBox>("computer"), Qt::Key_Return);
    EXPECT_EQ(launcher.starts.size(), 1u) << "a closed combo passes Enter to the default button";

    auto* folders = find<QListWidget>("DirectoryListBox1");
    // The folder list takes Return itself: it opens the folder and nothing is launched.
    folders->setCurrentRow(2); // "konami" below "/" and "games"
    press(folders, Qt::Key_Return);
    EXPECT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(form->FileListBox1.directory(), "/games/konami");

    // Slot A is filled by hand so that Clear1, given Return, shows its effect by resetting the
    // caption to "None".
    form->media().SlotAPath = "/games/KNIGHT.ROM";
    form->slotatext.setCaption("KNIGHT.ROM");
    press(view->buttonFor(form->Clear1), Qt::Key_Return);
    EXPECT_EQ(form->slotatext.caption(), "None") << "a focused button takes Enter";
    EXPECT_EQ(launcher.starts.size(), 1u);

    // Qt::Key_Enter is the keypad's key; from the command line it reaches the default button too,
    // making the second start.
    press(find<QLineEdit>("editline"), Qt::Key_Enter);
    EXPECT_EQ(launcher.starts.size(), 2u);
}

TEST_F(Wiring, TypingANameInTheFolderAndFileListsJumpsToIt)
{
    files.addFile("/games/konami/NEMESIS.ROM");
    files.addFile("/games/konami/KNIGHTMARE.ROM");
    form->firstShown();
    auto* folders = find<QListWidget>("DirectoryListBox1");
    folders->setFocus();
    // keyClicks sends each letter as a press and release; the list's keyboard search makes the
    // first name starting with "ko" current.
    QTest::keyClicks(folders, "ko");
    ASSERT_NE(folders->currentItem(), nullptr);
    EXPECT_EQ(folders->currentItem()->text(), "konami");
    press(folders, Qt::Key_Return);
    EXPECT_EQ(form->FileListBox1.directory(), "/games/konami");

    auto* games = find<QListWidget>("FileListBox1");
    games->setFocus();
    QTest::keyClicks(games, "ne");
    EXPECT_EQ(form->slotatext.caption(), "NEMESIS.ROM") << "the name found is picked, as a key that moves does";
}

TEST_F(Wiring, TheDefaultButtonFollowsTheWindowModel)
{
    EXPECT_TRUE(view->buttonFor(form->startknop)->isDefault());
    // Only the model changes here, with no event processing before the checks, so the view must
    // move the default flag at once.
    form->window.setDefaultButton(&form->Button8);
    EXPECT_FALSE(view->buttonFor(form->startknop)->isDefault());
    EXPECT_TRUE(view->buttonFor(form->Button8)->isDefault());
}

TEST_F(Wiring, PickingAFileFillsSlotOne)
{
    auto* games = find<QListWidget>("FileListBox1");
    ASSERT_EQ(games->count(), 2);
    // Row 1 is ZANAC.ROM; setting the current row, with no click, is enough to fill slot A, its
    // label and the name box.
    games->setCurrentRow(1);
    EXPECT_EQ(form->media().SlotAPath, "/games/ZANAC.ROM");
    EXPECT_EQ(find<QLabel>("slotatext")->text(), "ZANAC.ROM");
    EXPECT_EQ(find<QLineEdit>("editname")->text(), "ZANAC.ROM");
}

TEST_F(Wiring, TheCartridgeTypeItemsSelectTheDetectedTypeAndRememberAutomaticDetection)
{
    const std::string sha1(40, 'a');
    // The fake database, marked ready, maps KNIGHT.ROM's size and digest to one dump, so picking
    // that file gives a detected type.
    software.databaseState = SoftwareDatabase::State::Ready;
    software.roms["/games/KNIGHT.ROM"] = {128 * 1024, sha1};
    software.dumps[sha1] = {"Knightmare", "Konami", "1986", "Konami"};
    QStringList options;
    // Menu 3 is "&Options" in the title order checked above; mid(4) skips its first four items and
    // compares the rest by object name and text.
    for (QAction* item : view->menuBar()->actions().at(3)->menu()->actions())
        options << item->objectName() + " " + item->text();
    EXPECT_EQ(options.mid(4), (QStringList{"useDetectedType Use detected cartridge type",
                                           "autoDetectType Detect cartridge type automatically",
                                           "askToAdd &Ask to add unknown games",
                                           "resumeGames &Resume games where they were left"}));
    auto* use = find<QAction>("useDetectedType");
    auto* automatic = find<QAction>("autoDetectType");
    // Nothing is picked yet, so there is no detected type to use.
    EXPECT_FALSE(use->isEnabled());
    EXPECT_TRUE(automatic->isChecked()) << "on for a new player";
    // Turning detection off is saved at once to switches.CFG as "DetectType=0" with CRLF.
    automatic->trigger();
    EXPECT_FALSE(automatic->isChecked());
    EXPECT_EQ(files.read("/app/switches.CFG"), "DetectType=0\r\n");

    // Picking row 0 looks KNIGHT.ROM up: its type "Konami4 8kB" appears in the database tooltip
    // and line, and using it selects that type in the slot A list.
    find<QListWidget>("FileListBox1")->setCurrentRow(0);
    EXPECT_TRUE(use->isEnabled());
    EXPECT_EQ(find<QLabel>("databaseline")->toolTip(), "KNIGHT.ROM: Knightmare - Konami 1986 - Konami4 8kB");
    EXPECT_EQ(find<QLabel>("softwareLine")->text(), "Knightmare - Konami 1986 - Konami4 8kB");
    use->trigger();
    EXPECT_EQ(find<QComboBox>("slota")->currentText(), "Konami4 8kB");
    // Turned back on, the file is rewritten as "DetectType=1".
    automatic->trigger();
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_EQ(files.files["/app/switches.CFG"], "DetectType=1\r\n");
}

TEST_F(Wiring, TheSameMapperItemPickedAgainMakesTheSlotsTypeThePlayers)
{
    // slot2From reads launch.json from this folder after each start.
    files.addDirectory("/app/emulator");
    find<QListWidget>("FileListBox1")->setCurrentRow(1);
    find<QAbstractButton>("BitBtn1")->click();
    // Clicks start and returns the mapperFrom value after the "slot2" key in launch.json; 15 is
    // the length of `"mapperFrom": "`. If either key is missing, the whole file comes back, so a
    // failure shows what was written.
    const auto slot2From = [&] {
        find<QAbstractButton>("startknop")->click();
        const std::string launch = files.read("/app/emulator/launch.json").value_or("");
        const auto from = launch.find("\"mapperFrom\": \"", launch.find("\"slot2\""));
        return from == std::string::npos ? launch : launch.substr(from + 15, launch.find('"', from + 15) - from - 15);
    };
    EXPECT_EQ(slot2From(), "emulator") << "no software database: openMSX decides";
    auto* slotb = find<QComboBox>("slotb");
    // Qt says a pick of the item already shown too.
    emit slotb->activated(slotb->currentIndex());
    EXPECT_EQ(slot2From(), "player");
}

/// The file list after a re-read: nothing selected, nothing in slot 1, and the keyboard focus elsewhere.
class FileListFocus : public Wiring {
protected:
    // Each test starts with the main window active, so focus changes behave as they would for a
    // player.
    FileListFocus()
    {
        games = find<QListWidget>("FileListBox1");
        activate(view.get());
    }
    /// A game was picked and slot 1 emptied again, then the list re-read, with the focus on the name box.
    void startOver()
    {
        find<QLineEdit>("editname")->setFocus(Qt::OtherFocusReason);
        games->setCurrentRow(1);
        form->Clear1Click();
        form->Refresh1Click();
        QApplication::processEvents();
        ASSERT_EQ(form->FileListBox1.itemIndex(), -1);
        ASSERT_EQ(form->slotatext.caption(), "None");
    }
    static void activate(QWidget* window)
    {
        // Activation is delivered through the event loop, hence processEvents before returning.
        window->activateWindow();
        QApplication::processEvents();
    }
    // Checks slot A three ways: the model's file list index, the model's caption and the label
    // shown.
    void expectSlotOne(int row, const char* caption) const
    {
        EXPECT_EQ(form->FileListBox1.itemIndex(), row);
        EXPECT_EQ(form->slotatext.caption(), caption);
        EXPECT_EQ(find<QLabel>("slotatext")->text().toStdString(), caption);
    }
    QListWidget* games = nullptr;
};

TEST_F(FileListFocus, FocusAloneSelectsNoGame)
{
    struct Case { const char* how; std::function<void()> focus; };
    const Case cases[] = {
        {"Tab from the name box", [&] { press(find<QLineEdit>("editname"), Qt::Key_Tab); }},
        // A closing popup hands the focus back to the window's focus widget this way.
        {"a closing menu", [&] { games->setFocus(Qt::PopupFocusReason); }},
        {"the window activated again", [&] {
             // A second top-level window takes the activation; setting the focus while the main
             // window is inactive gives the list the focus when that window is activated again.
             QWidget other;
             other.show();
             activate(&other);
             games->setFocus(Qt::OtherFocusReason);
             activate(view.get());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        startOver();
        c.focus();
        QApplication::processEvents();
        // The list must hold the focus, yet no row is current or selected and slot A stays empty.
        EXPECT_TRUE(games->hasFocus());
        expectSlotOne(-1, "None");
        EXPECT_TRUE(games->selectedItems().isEmpty());
        EXPECT_EQ(games->currentRow(), -1);
    }
}

TEST_F(FileListFocus, AClickOrAnArrowKeySelectsAGame)
{
    struct Case { const char* how; std::function<void()> act; int row; const char* caption; };
    const Case cases[] = {
        {"click on the second game", [&] {
             // Press and release go to the list's viewport, where QListWidget handles the mouse,
             // at the centre of row 1's rectangle, with the global position mapped from it.
             const QPoint at = games->visualItemRect(games->item(1)).center();
             for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QMouseEvent mouse(type, at, games->viewport()->mapToGlobal(at), Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(games->viewport(), &mouse);
             }
         }, 1, "ZANAC.ROM"},
        {"Tab, then arrow down", [&] {
             // Tab moves the focus from the name box to the list without picking; the expected
             // rows show the first Down selecting row 0 and a second one row 1.
             press(find<QLineEdit>("editname"), Qt::Key_Tab);
             press(games, Qt::Key_Down);
         }, 0, "KNIGHT.ROM"},
        {"Tab, then arrow down twice", [&] {
             press(find<QLineEdit>("editname"), Qt::Key_Tab);
             press(games, Qt::Key_Down);
             press(games, Qt::Key_Down);
         }, 1, "ZANAC.ROM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        startOver();
        c.act();
        QApplication::processEvents();
        expectSlotOne(c.row, c.caption);
    }
}

/// The window as it starts: only the first level's bands are built.
class FreshWindow : public Wiring {
protected:
    FreshWindow() : Wiring(false) {}
};

TEST_F(FreshWindow, LevelsShowTheirBandsAtTheirHeights)
{
    // Outer heights, frame included: 423 at level one, 516 at level two, 637 at level three.
    EXPECT_EQ(view->frameGeometry().height(), 423);
    EXPECT_EQ(view->findChild<QWidget*>("advancedBand"), nullptr) << "made only when first shown";
    // buttonFor gives null for a model button whose band is not built yet.
    EXPECT_EQ(view->buttonFor(form->toon2), nullptr);
    find<QAction>("Show1")->trigger();
    EXPECT_EQ(view->frameGeometry().height(), 516);
    auto* advanced = find<QWidget>("advancedBand");
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(advanced->isVisible());
    EXPECT_EQ(view->findChild<QWidget*>("recordBand"), nullptr) << "made only when first shown";
    EXPECT_EQ(view->buttonFor(form->checkmusicbtn), nullptr);

    // The model gets the name before the record band exists; the band, built on first show, must
    // take it over.
    form->EditGamename.setText("Knightmare");
    form->toon2.setVisible(true);
    view->buttonFor(form->toon2)->click();
    EXPECT_EQ(view->frameGeometry().height(), 637);
    auto* record = find<QWidget>("recordBand");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(find<QLineEdit>("EditGamename")->text(), "Knightmare") << "shows what the model held before";
    EXPECT_EQ(view->width(), view->centralWidget()->sizeHint().width()) << "as wide as the band asks, from the start";
    EXPECT_FALSE(find<QLabel>("default")->isVisible());
    // Back at level one the record band is hidden but still exists, as `record` is still read, and
    // the height returns to 423.
    view->buttonFor(form->toon)->click();
    EXPECT_FALSE(record->isVisible());
    EXPECT_EQ(view->frameGeometry().height(), 423);
}

TEST_F(Wiring, ABandBuiltWhenFirstShownTakesTheWidthFoundForItBefore)
{
    form->toonClick();
    form->toon2Click();
    WidthProbes probes;
    // With toon2 both hidden and shown, the width widthHint finds without building a band must
    // equal the built band's sizeHint width.
    for (bool toon2 : {false, true}) {
        form->toon2.setVisible(toon2);
        QApplication::processEvents();
        struct Case { const char* band; int hint; };
        for (const Case& c : {Case{"advancedBand", CommandBand::widthHint(*form, probes)},
                              Case{"recordBand", RecordBand::widthHint(*form, probes)}})
            EXPECT_EQ(find<QWidget>(c.band)->sizeHint().width(), c.hint) << c.band << " toon2 shown " << toon2;
    }
}

TEST_F(FreshWindow, TabReachesTheBandsBuiltWhenFirstShownInTheOrderTheyStand)
{
    form->toonClick();
    form->toon2.setVisible(true);
    form->toon2Click();
    QApplication::processEvents();
    const QWidget* advanced = find<QWidget>("advancedBand");
    const QWidget* record = find<QWidget>("recordBand");
    std::vector<int> bands; // 0 the first level's, 1 the advanced band, 2 the record band
    // Walks the focus chain once round from the view, keeping visible widgets that accept Tab and
    // noting the band each lies in.
    for (QWidget* at = view->nextInFocusChain(); at && at != view.get(); at = at->nextInFocusChain())
        if (at->isVisible() && (at->focusPolicy() & Qt::TabFocus))
            bands.push_back(record->isAncestorOf(at) ? 2 : advanced->isAncestorOf(at) ? 1 : 0);
    // Sorted band numbers mean Tab visits the first level, then the advanced band, then the record
    // band; each band must have at least one stop.
    EXPECT_TRUE(std::is_sorted(bands.begin(), bands.end()));
    for (int band : {0, 1, 2})
        EXPECT_NE(std::count(bands.begin(), bands.end(), band), 0) << band;
}

TEST_F(Wiring, TheRecordPanelEditsTheTableThroughItsControlsAndNavigator)
{
    // Two rows seeded; the panel shows the first, Aleste, once the third level is reached.
    table.seed({{"Rom", "Aleste", "ALESTE.ROM"}, {"Rom", "Zanac", "ZANAC.ROM"}});
    form->knowledgeBase().openTable();
    form->toon2.setVisible(true);
    view->buttonFor(form->toon)->click();
    view->buttonFor(form->toon2)->click();
    auto* name = find<QLineEdit>("EditGamename");
    EXPECT_EQ(name->text(), "Aleste");
    find<QToolButton>("DBNavigatorNext")->click();
    EXPECT_EQ(name->text(), "Zanac");
    // Typed into the box, posted by the navigator's post.
    name->setFocus();
    // End then " 2" appends to the shown "Zanac"; Post stores the edit, and moving First then Last
    // re-reads row two, so the box shows the stored value.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, " 2");
    find<QToolButton>("DBNavigatorPost")->click();
    find<QToolButton>("DBNavigatorFirst")->click();
    find<QToolButton>("DBNavigatorLast")->click();
    EXPECT_EQ(name->text(), "Zanac 2");
    EXPECT_EQ(table.field(Field::Gamename), "Zanac 2");
    // Text typed into a list is the field's value; Enter does not add it to the list.
    auto* machine = find<QComboBox>("EditMSXtype");
    // The MSX type list is editable; selecting all and typing replaces its text, and Return must
    // neither add an item (the count stays 3) nor lose the value written to the field.
    machine->lineEdit()->setFocus();
    machine->lineEdit()->selectAll();
    QTest::keyClicks(machine->lineEdit(), "MSX3");
    QTest::keyClick(machine->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(machine->count(), 3);
    EXPECT_EQ(table.field(Field::MSXtype), "MSX3");
}

TEST_F(Wiring, EachLevelFitsItsHeightBelowAWindowManagersFrame)
{
    // A title bar and frame take up to about 40 pixels of the outer height.
    for (auto [level, height] : {std::pair{1, 423}, {2, 516}, {3, 637}}) {
        // Steps up one level at a time: toonClick goes from one to two, toon2Click from two to
        // three.
        while (form->PanelLevel != level) {
            if (form->PanelLevel < level && form->PanelLevel == 1)
                form->toonClick();
            else {
                form->toon2.setVisible(true);
                form->toon2Click();
            }
        }
        QApplication::processEvents();
        // Height needed inside the frame: the central widget's minimum plus the menu bar; at level
        // one it must be at most 383.
        const int needed = view->centralWidget()->minimumSizeHint().height() + view->menuBar()->sizeHint().height();
        EXPECT_LE(needed, height - 40) << "level " << level;
    }
}

TEST_F(Wiring, TheMenuBarsOverflowIconReadWhenFirstDrawnIsFusionsOwn)
{
    // Fusion's own icon is the reference; the view's style must draw the same image at 16 and 32
    // pixels.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    const QIcon own = fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon deferred = view->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(own.isNull());
    for (int size : {16, 32})
        EXPECT_EQ(deferred.pixmap(size).toImage(), own.pixmap(size).toImage()) << size;
}

TEST_F(Wiring, AFailingHandlerShowsItsErrorAndTheWindowGoesOn)
{
    // Without its picture, picking MSX2+ makes the handler fail; the fake dialogs collect the
    // error without blocking, and the combo keeps the player's pick.
    files.remove("/app/images/msx2plus.bmp");
    auto* machine = find<QComboBox>("computer");
    emit machine->activated(2);
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"Cannot open file /app/images/msx2plus.bmp"});
    EXPECT_EQ(machine->currentIndex(), 2);
}

TEST_F(Wiring, BuildingTheWindowOpensNoWindowsOfItsOwn)
{
    struct WindowWatch : QObject {
        // Records every top-level widget shown except the main window, by name and class;
        // returning false lets each event through.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->isWindow() && !watched->inherits("fern::MainWindowView"))
                shown << watched->objectName() + "/" + watched->metaObject()->className();
            return false;
        }
        QStringList shown;
    } watch;
    qApp->installEventFilter(&watch);
    // A second view over the same form; processEvents delivers any queued show.
    MainWindowView second(*form, gate);
    QApplication::processEvents();
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.shown.isEmpty()) << watch.shown.join(", ").toStdString();
}

TEST_F(Wiring, ClosingTheWindowClosesItsModel)
{
    // Closing the Qt window must also hide the model's window.
    view->close();
    EXPECT_FALSE(form->window.visible());
}

} // namespace
} // namespace fern::test

// Renders every window of the program, the main window at each of its three heights (the third
// with a record in the record panel) and the message boxes a new game brings, into PNG files for a
// person to look at: screenshots OUTPUT_DIR [APPLICATION_DIR] [GAME_DIR]
// Without GAME_DIR the program starts in a scratch folder holding one game file, KNIGHT.ROM, that a
// software database of the folder's own knows as a Konami mega ROM. The message boxes are the
// program's own; each is answered No (or OK) once it has been saved, so nothing is added to the
// table.

#include "app/application.h"
#include "msx/form1.h"
#include "platform/native/xml_software_database.h"
#include "windows/reader.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

void save(QWidget* widget, const QString& file)
{
    widget->repaint();
    if (!widget->grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

QWidget* topLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return widget;
    return nullptr;
}

/// A file name made of a message's first words: "Search for game ?" gives "dialog-search-for-game".
QString dialogFile(const QString& text)
{
    QString name = "dialog";
    const QStringList words = text.toLower().split(QRegularExpression("[^a-z0-9]+"), Qt::SkipEmptyParts);
    for (const QString& word : words.mid(0, 6))
        name += "-" + word;
    return name + ".png";
}

/// Saves and answers every message box that the program opens, so that nothing waits for a person.
void answerMessageBoxes(const QString& out)
{
    auto* watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, [out] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        std::printf("dialog: %s\n", qPrintable(box->text()));
        save(box, out + "/" + dialogFile(box->text()));
        for (auto answer : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
                return;
            }
    });
    watch->start(30);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [APPLICATION_DIR] [GAME_DIR]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    fern::AppOptions options;
    // Made absolute before the game folder becomes the working directory.
    if (argc > 2)
        options.applicationDirectory = std::filesystem::absolute(argv[2]).string() + "/";
    std::filesystem::path games;
    if (argc > 3) {
        std::filesystem::current_path(argv[3]);
    } else {
        games = std::filesystem::temp_directory_path() / ("fern-screenshots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(games);
        const std::string rom(128 * 1024, '\x55');
        std::ofstream(games / "KNIGHT.ROM", std::ios::binary) << rom;
        std::ofstream(games / "softwaredb.xml")
            << "<softwaredb><software><title>Knightmare</title><company>Konami</company><year>1986</year>"
               "<dump><megarom><type>Konami</type><hash>"
            << fern::XmlSoftwareDatabase::sha1Of(rom) << "</hash></megarom></dump></software></softwaredb>\n";
        options.softwareDatabase = (games / "softwaredb.xml").string();
        std::filesystem::current_path(games);
    }
    int status = 0;
    // Start-up may ask or report before the window shows (no song can be played here, say).
    options.onApplication = [&] { answerMessageBoxes(out); };
    options.onShown = [&](fern::Forms& forms, QMainWindow& window) {
        fern::TForm1& form = forms.main;
        const auto level = [&](int n) {
            QApplication::processEvents();
            save(&window, out + QString("/main-level%1.png").arg(n));
        };
        const auto& games = form.FileListBox1.items();
        const auto knight = std::find(games.begin(), games.end(), "KNIGHT.ROM");
        form.FileListBox1.select(knight == games.end() ? 0 : static_cast<int>(knight - games.begin()));
        level(1);
        // The drive list's places, opened as a player opens it.
        if (auto* drives = window.findChild<QComboBox*>("DriveComboBox1")) {
            drives->showPopup();
            QApplication::processEvents();
            save(drives->view()->window(), out + "/drive-list.png");
            drives->hidePopup();
        }
        form.toonClick();
        level(2);
        form.toon2.setVisible(true);
        form.toon2Click();
        form.sccselect.choose(1);
        form.FMPACselect.choose(1);
        // A record typed into the panel and never posted: the table is left as it was.
        form.DBNavigatorClick(fern::Navigator::Key::Insert);
        form.EditGamemedium.edit("Rom");
        form.EditGamename.edit("Knightmare");
        form.EditMediumname.edit("KNIGHT.ROM");
        form.EditRomtype.edit("Konami 8kB ");
        form.Editmemory.edit("128");
        form.Editvideomemory.edit("128");
        form.EditMSXtype.edit("MSX1");
        form.EditSCC.edit("No");
        form.EditFMPAC.edit("FM-PAC OFF");
        form.Editimage.edit("none.bmp");
        form.Edittrack.edit("3");
        level(3);
        form.DBNavigatorClick(fern::Navigator::Key::Cancel);

        // The running game's menu as while a game runs with two states saved: the model is set as the
        // running game sets it, so no emulator is needed here.
        for (fern::MenuItem* item : {&form.stopGame, &form.pauseGame, &form.resetGame, &form.saveState,
                                     &form.loadState, &form.startAfresh, &form.nextDisk, &form.previousDisk})
            item->setEnabled(true);
        form.runningLine.setCaption("Running: KNIGHT.ROM (Resumed from 9 Dec 14:05)");
        const char* times[] = {"9 Dec 14:05", "8 Dec 21:40"};
        for (std::size_t i = 0; i < form.loadStates.size(); ++i) {
            form.loadStates[i].setVisible(i < 2);
            form.loadStates[i].setCaption(i < 2 ? times[i] : "");
        }
        for (QAction* top : window.menuBar()->actions()) {
            if (top->text() != "&Running game" && top->text() != "&Options")
                continue;
            QMenu* menu = top->menu();
            menu->popup(window.mapToGlobal(QPoint(10, 30)));
            QApplication::processEvents();
            const QString name = top->text() == "&Options" ? "options-menu" : "running-game-menu";
            save(menu, out + "/" + name + ".png");
            for (QAction* item : menu->actions())
                if (QMenu* sub = item->menu()) {
                    sub->popup(menu->mapToGlobal(menu->actionGeometry(item).topRight()));
                    QApplication::processEvents();
                    save(sub, out + "/" + name + "-load-state.png");
                    sub->hide();
                }
            menu->hide();
        }
        save(&window, out + "/main-running.png");

        form.Showtips1Click();
        form.computerClick();
        form.About1Click();
        form.associationClick();
        form.playerClick();
        form.Game1Click();
        form.fmsxhelpClick();
        QApplication::processEvents();
        for (const char* name : {"Form5", "Form3", "Form4", "Form6", "Space", "reader"}) {
            if (QWidget* widget = topLevel(name)) {
                widget->show();
                QApplication::processEvents();
                save(widget, out + "/" + name + ".png");
            } else {
                std::fprintf(stderr, "no window %s\n", name);
                status = 1;
            }
        }
        QApplication::quit();
    };
    const int result = fern::runApplication(argc, argv, options);
    if (!games.empty()) {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(games);
    }
    return status ? status : result;
}

// Renders every window of the program, the main window at each of its three heights, into PNG
// files for a person to look at: screenshots OUTPUT_DIR [APPLICATION_DIR] [GAME_DIR]

#include "fakes.h"
#include "msx/form1.h"
#include "windows/reader.h"
#include "app/application.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <filesystem>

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
    if (argc > 3)
        std::filesystem::current_path(argv[3]);
    fern::test::FakeDialogs dialogs;
    options.dialogs = &dialogs;
    int status = 0;
    options.onShown = [&](fern::Forms& forms, QMainWindow& window) {
        fern::TForm1& form = forms.main;
        const auto level = [&](int n) {
            QApplication::processEvents();
            save(&window, out + QString("/main-level%1.png").arg(n));
        };
        form.FileListBox1.select(0);
        level(1);
        form.toonClick();
        level(2);
        form.toon2.setVisible(true);
        form.toon2Click();
        form.sccselect.choose(1);
        form.FMPACselect.choose(1);
        level(3);

        form.Showtips1Click();
        form.computerClick();
        form.About1Click();
        form.associationClick();
        form.playerClick();
        form.Game1Click();
        forms.reader.reader.show();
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
        for (const auto& shown : dialogs.shown)
            std::printf("dialog %s: %s\n", shown.kind.c_str(), shown.text.c_str());
        QApplication::quit();
    };
    const int result = fern::runApplication(argc, argv, options);
    return status ? status : result;
}

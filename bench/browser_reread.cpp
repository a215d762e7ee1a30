// Times a re-read of the game file list on a folder of 20,000 files of which 2,000 match the
// mask: the core's re-read alone, and with the main window's list widget following it.
//   browser_reread [FOLDER]   (a scratch folder is made when none is given)

#include "core/event_gate.h"
#include "fakes.h"
#include "msx/form1.h"
#include "music/midi_player_window.h"
#include "windows/about_box.h"
#include "windows/cpu_info.h"
#include "windows/reader.h"
#include "windows/space_game.h"
#include "windows/tips_window.h"
#include "platform/native/no_midi_player.h"
#include "platform/native/qt_picture_loader.h"
#include "platform/std_file_system.h"
#include "qt/main_window.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

double medianMs(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

template <typename F> std::vector<double> time(int rounds, F&& f)
{
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bool scratch = argc < 2;
    const fs::path folder = scratch ? fs::temp_directory_path() / "fern-bench-20000" : fs::path(argv[1]);
    if (scratch && !fs::exists(folder / "done")) {
        fs::create_directories(folder);
        for (int i = 0; i < 20000; ++i) {
            // One name in ten matches the mask, in mixed letter case.
            const char* extension = i % 10 == 0 ? (i % 20 == 0 ? ".rom" : ".ROM") : (i % 2 ? ".txt" : ".dsk");
            std::ofstream(folder / ("game " + std::to_string(i) + extension));
        }
        std::ofstream(folder / "done");
    }

    fern::StdFileSystem files;
    fern::test::FakeDialogs dialogs;
    fern::test::FakeLauncher launcher;
    fern::test::FakeShell shell;
    fern::NoMidiPlayer midi;
    fern::QtPictureLoader pictures;
    fern::StartUp startUp;
    startUp.applicationDirectory = fs::temp_directory_path().string();
    startUp.startDirectory = folder.string();
    fern::Treader reader;
    fern::TForm3 about;
    fern::TForm4 cpuInfo;
    fern::TForm5 tips;
    fern::TForm6 midiPlayer;
    fern::TSpace space;
    fern::TForm1 form(fern::Seams{dialogs, launcher, shell, midi, pictures, files}, startUp,
                      fern::SideForms{reader, about, cpuInfo, tips, midiPlayer, space});
    form.firstShown();
    std::printf("folder %s: %zu of its files match *.rom\n", folder.c_str(), form.FileListBox1.items().size());

    const auto core = time(30, [&] { form.FileListBox1.reread(); });
    const fern::EventGate gate(dialogs);
    fern::MainWindowView view(form, gate);
    const auto withView = time(30, [&] { form.FileListBox1.reread(); });
    std::printf("re-read, core only:        median %.2f ms, worst %.2f ms\n", medianMs(core),
                *std::max_element(core.begin(), core.end()));
    std::printf("re-read, with the list view: median %.2f ms, worst %.2f ms\n", medianMs(withView),
                *std::max_element(withView.begin(), withView.end()));
    return 0;
}

// The game library window with 100,000 games: bench/library_window [GAMES] (run it on an X server,
// e.g. xvfb-run -a, or with QT_QPA_PLATFORM=offscreen).
//
// Prints, as medians of several rounds:
// - "open": the window opened (shown) with the games already known, until its table's first rows
//   have been painted;
// - "rows arrive": a scan's result handed to the open window (folded and sorted on another thread,
//   as the library's session does), until the rows are painted;
// - "keystroke": one letter typed into Search, until the filtered rows are painted;
// - the resident memory of the process with the window open and empty, and with GAMES rows.
#include "platform/native/qt_dialogs.h"
#include "qt/library_view.h"
#include "windows/game_library.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using fern::library::GameKind;
using fern::library::LibraryGame;

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::vector<LibraryGame> collection(int count)
{
    const char* words[] = {"Knight", "Space", "Dragon", "Castle", "Metal", "Night", "Star", "Road", "Magic", "Hero",
                           "Quest", "Force", "Zone", "Runner", "Island", "Warrior", "Legend", "Caf\xC3\xA9"};
    const char* companies[] = {"Konami", "ASCII", "Hudson Soft", "Compile", "Namcot", "T&E Soft", "Casio", ""};
    std::vector<LibraryGame> games(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        LibraryGame& game = games[static_cast<std::size_t>(i)];
        game.id = i + 1;
        game.title = std::string(words[i % 18]) + " " + words[(i / 18) % 18] + " " + std::to_string(i);
        game.company = companies[i % 8];
        game.year = std::to_string(1983 + i % 8);
        game.kind = i % 4 == 3 ? GameKind::Disk : GameKind::Cartridge;
        game.mapper = game.kind == GameKind::Cartridge && i % 2 ? "KonamiSCC" : "";
        game.fileName = game.title + " (" + game.year + ")(" + game.company + ")" + (i % 4 == 3 ? ".dsk" : ".rom");
        game.path = "/home/player/MSX/Collection/Part " + std::to_string(i / 1000) + "/" + game.fileName;
        game.sha1 = std::string(40, "0123456789abcdef"[i % 16]);
        game.inSoftwareDatabase = i % 3 != 0;
        game.copy = i % 50 == 0;
    }
    return games;
}

/// Runs `action` and returns the milliseconds until `viewport` has painted once after it.
template <typename Action> double untilPainted(QWidget* viewport, Action action)
{
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !painted) {
                // The paint itself counts: let it run, then stop the clock.
                watched->removeEventFilter(this);
                QApplication::sendEvent(watched, event);
                painted = true;
                return true;
            }
            return false;
        }
    } watch;
    viewport->installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    action();
    while (!watch.painted && clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    viewport->removeEventFilter(&watch);
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void wait(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    // As the launcher's own start does (app/application.cpp): one heap for all threads.
    ::mallopt(M_ARENA_MAX, 1);
    QApplication app(argc, argv);
    fern::QtDialogs dialogs("bench");
    const fern::EventGate gate(dialogs);
    fern::GameLibrary form;
    fern::LibraryView view(form, gate);
    auto* table = view.findChild<QTableView*>("games");
    QWidget* viewport = table->viewport();

    untilPainted(viewport, [&] { form.library.show(); });
    wait(300);
    const long emptyKb = residentKb();

    std::vector<double> arrive;
    for (int round = 0; round < 5; ++round) {
        // The session's thread: the store's rows, folded and sorted.
        fern::library::LibraryList fresh;
        std::thread([&] {
            fresh.setGames(collection(count));
            ::malloc_trim(0);
        }).join();
        arrive.push_back(untilPainted(viewport, [&] {
            form.showGames(std::move(fresh), {});
        }));
    }
    std::vector<double> open;
    for (int round = 0; round < 11; ++round) {
        form.library.close();
        wait(50);
        open.push_back(untilPainted(viewport, [&] { form.library.show(); }));
    }
    auto* search = view.findChild<QLineEdit*>("search");
    std::vector<double> keystroke;
    for (const char* query : {"kni", "hud", "caf", "dra"}) {
        search->clear();
        wait(20);
        for (const char* letter = query; *letter; ++letter)
            keystroke.push_back(untilPainted(viewport, [&] { search->insert(QString(QChar(*letter))); }));
    }
    search->clear();
    wait(200);
    const long fullKb = residentKb();

    std::printf("library window, %d games (%s):\n", count, QApplication::platformName().toUtf8().constData());
    std::printf("  open until first rows painted: median %.1f ms, worst %.1f ms (bound 150 ms)\n", median(open),
                *std::max_element(open.begin(), open.end()));
    std::printf("  rows arrive in the open window until painted: median %.1f ms, worst %.1f ms\n", median(arrive),
                *std::max_element(arrive.begin(), arrive.end()));
    std::printf("  keystroke in Search until painted: median %.1f ms, worst %.1f ms\n", median(keystroke),
                *std::max_element(keystroke.begin(), keystroke.end()));
    std::printf("  resident memory: %.1f MB empty, %.1f MB with the games: %+.1f MB (bound +50 MB)\n",
                emptyKb / 1024.0, fullKb / 1024.0, (fullKb - emptyKb) / 1024.0);
    return 0;
}

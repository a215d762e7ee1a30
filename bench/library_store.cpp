// Times the library's file side by side in one run: a rescan of 10,000 unchanged files (size and
// time decide, nothing is read; bound 300 ms), and with 100,000 games the first scan, an unchanged
// rescan, opening the file (with its quick check) and reading every row for the window (games()).
//   library_store [FOLDER]   (the files are made in FOLDER once and kept there, else in a temporary
//                            folder removed afterwards)

#include "library/library_store.h"
#include "median.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <time.h>

#include <unistd.h>

namespace fs = std::filesystem;
using fern::bench::medianMs;

namespace {

// Names shaped as dump sets name them, every tenth a disk of a set of three. Made once.
void makeGames(const fs::path& folder, int count)
{
    if (fs::exists(folder))
        return;
    for (int i = 0; i < count; ++i) {
        const fs::path sub = folder / ("folder " + std::to_string(i / 1000));
        if (i % 1000 == 0)
            fs::create_directories(sub);
        const std::string name = i % 10 == 0 ? "Quest " + std::to_string(i / 30) + " (1988)(Co)(Disk " +
                                                    std::to_string(i / 10 % 3 + 1) + " of 3).dsk"
                                             : "Game " + std::to_string(i) + " (1987)(Konami).rom";
        std::ofstream(sub / name, std::ios::binary) << "game " << i;
    }
}

std::atomic<long> reads{0};

std::string countingSha1(std::string_view bytes)
{
    ++reads;
    return std::to_string(std::hash<std::string_view>{}(bytes));
}

double cpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The median wall-clock and processor time of `step` in milliseconds: on a machine shared with
// other work the processor time is what the step itself costs (these steps use one thread).
std::pair<double, double> medianWallAndCpuMs(int rounds, const std::function<void()>& step)
{
    std::vector<double> cpu;
    const double wall = medianMs(rounds, [&] {
        const double start = cpuMs();
        step();
        cpu.push_back(cpuMs() - start);
    });
    std::sort(cpu.begin(), cpu.end());
    return {wall, cpu[cpu.size() / 2]};
}

double secondsOf(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    using fern::library::LibraryStore;
    const fs::path root = argc > 1 ? fs::path(argv[1])
                                   : fs::temp_directory_path() / ("fern-library-store-bench-" + std::to_string(::getpid()));
    for (const char* file : {"ten.db", "hundred.db"})
        for (const char* end : {"", "-wal", "-shm"})
            fs::remove(root / (std::string(file) + end));
    const std::atomic<bool> never{false};
    bool within = true;

    {
        makeGames(root / "ten thousand", 10000);
        auto store = LibraryStore::open((root / "ten.db").native()).store;
        store->addFolder((root / "ten thousand").native());
        store->rescan(countingSha1, nullptr, {}, {}, never);
        reads = 0;
        const auto [ms, cpu] = medianWallAndCpuMs(11, [&] { store->rescan(countingSha1, nullptr, {}, {}, never); });
        within = within && ms <= 300 && reads == 0;
        std::printf("rescan of 10,000 unchanged files: %.1f ms (processor %.1f ms; median of 11; files read: %ld; "
                    "bound 300 ms): %s\n",
                    ms, cpu, reads.load(), ms <= 300 && reads == 0 ? "within" : "OVER");
    }
    {
        makeGames(root / "hundred thousand", 100000);
        const std::string file = (root / "hundred.db").native();
        auto store = LibraryStore::open(file).store;
        store->addFolder((root / "hundred thousand").native());
        const double first = secondsOf([&] { store->rescan(countingSha1, nullptr, {}, {}, never); });
        const auto again = medianWallAndCpuMs(5, [&] { store->rescan(countingSha1, nullptr, {}, {}, never); });
        std::size_t rows = 0;
        const auto games = medianWallAndCpuMs(5, [&] { rows = store->games().size(); });
        store.reset();
        const auto open = medianWallAndCpuMs(5, [&] { LibraryStore::open(file); });
        std::printf("100,000 games (%zu rows, sets merged), medians of 5, wall (processor): first scan %.2f s, "
                    "unchanged rescan %.0f (%.0f) ms, open with quick check %.0f (%.0f) ms, games() %.0f (%.0f) ms\n",
                    rows, first, again.first, again.second, open.first, open.second, games.first, games.second);
    }
    if (argc <= 1)
        fs::remove_all(root);
    return within ? 0 : 1;
}

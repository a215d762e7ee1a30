// SPDX-License-Identifier: GPL-3.0-or-later
// The play history in a library file that already holds 10,000 played files: the time one launch
// takes to record (start and end, each synced to the disk), and the reads the window asks for
// (the ten launched last, every file's figures). bench/play_history [FOLDER]

#include "library/play_history.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its samples by value, so sorting leaves the caller's vector in order; with an even count
// it returns the upper middle, e.g. index 25 of the 50 rounds.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "fern-bench-history";
    // Deletes anything already in the folder so the history starts empty and the counts checked
    // below hold.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string file = (folder / "library.db").string();
    auto history = fern::library::PlayHistory::open(file).history;
    if (!history) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        return 1;
    }
    // Each n gives its own path, so the fill makes 10,000 distinct played files.
    const auto medium = [&](int n) {
        return fern::library::PlayedMedium{(folder / ("game" + std::to_string(n) + ".rom")).string(), 131072, n,
                                           std::to_string(n), 0};
    };
    const auto fill = Clock::now();
    // A hundred launches of 100 files each (n = 0, 100, …, 9900), every one ended after five
    // minutes.
    for (int n = 0; n < 10000; n += 100) {
        std::vector<fern::library::PlayedMedium> media;
        for (int i = n; i < n + 100; ++i)
            media.push_back(medium(i));
        history->ended(history->launched(media, n), std::chrono::minutes(5), false);
    }
    std::printf("filled 10,000 files in 100 launches: %.0f ms\n", millisecondsSince(fill));

    std::vector<double> records, recents, all;
    for (int round = 0; round < 50; ++round) {
        auto start = Clock::now();
        // round * 37 % 10000 replays files already filled (round 3 gives game111), so no new file
        // is added; 20000 + round stays clear of the fill's values 0 to 9900.
        const auto launch = history->launched({medium(round * 37 % 10000)}, 20000 + round);
        history->ended(launch, std::chrono::seconds(90), false);
        records.push_back(millisecondsSince(start));
        start = Clock::now();
        const auto recent = history->recent();
        recents.push_back(millisecondsSince(start));
        start = Clock::now();
        const auto files = history->files();
        all.push_back(millisecondsSince(start));
        // The ten launched last and still exactly 10,000 files, since replays add none; any other
        // count ends the run with 1 before anything is printed.
        if (recent.size() != 10 || files.size() != 10000)
            return 1;
    }
    std::printf("one launch recorded (start and end): median %.2f ms, max %.2f ms\n", median(records),
                *std::max_element(records.begin(), records.end()));
    std::printf("the ten launched last: median %.2f ms\n", median(recents));
    std::printf("every file's figures (10,000): median %.2f ms\n", median(all));
    fs::remove_all(folder);
    return 0;
}

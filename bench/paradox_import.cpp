// Times the start-up import of an old Paradox game table of 10,000 records (written by our own
// fixture writer with pxlib, keyed, code page 1252) into a new SQLite table, syncs included.
// Target: under 1 s.
//   paradox_import [ROUNDS]   (each round on a fresh copy in a temporary folder, removed afterwards)

#include "platform/native/paradox_import.h"
#include "paradox_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    constexpr int Records = 10000;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const fs::path dir = fs::temp_directory_path() / ("fern-paradox-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fern::tools::ParadoxTable table;
    table.records = fern::tools::sampleGames(Records);
    // A name with accents in every tenth record: the decoding is part of the work.
    for (std::size_t i = 0; i < table.records.size(); i += 10)
        table.records[i][1] = "Caf\xC3\xA9 \xC3\xBC" "ber Stra\xC3\x9F" "e " + std::to_string(i);
    const fs::path original = dir / "original.db";
    fern::tools::writeParadoxTable(original.string(), table);

    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const fs::path folder = dir / ("round" + std::to_string(round));
        fs::create_directories(folder);
        fs::copy_file(original, folder / "gamedata.db");
        fs::copy_file(dir / "original.PX", folder / "gamedata.PX");
        fern::ParadoxImport import(PARADOX_READER);
        const auto start = std::chrono::steady_clock::now();
        const auto imported = import.importParadox((folder / "gamedata.db").string());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!imported || imported->games != Records) {
            std::fprintf(stderr, "import failed\n");
            return 1;
        }
        times.push_back(ms);
        std::printf("round %d: %d records imported in %.1f ms\n", round + 1, imported->games, ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms, best %.1f ms, worst %.1f ms (target: under 1000 ms)\n", times[times.size() / 2],
                times.front(), times.back());
    fs::remove_all(dir);
    return 0;
}

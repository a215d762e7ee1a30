// Times the keyed lookup of the game table on a file of 100,000 records as the Brain's scan does
// it: the record count, positionOf, then locate (or first, on a miss), for a key that no record has
// and for the last key in key order. Target: 10 ms each.
//   game_lookup   (the table is made in a temporary folder and removed afterwards)

#include "brain/sqlite_game_table.h"
#include "median.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

using fern::bench::medianMs;

constexpr int Records = 100000;

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string keyOf(int i)
{
    char key[32];
    std::snprintf(key, sizeof key, "game%06d.rom", i);
    return key;
}

/// Fills the table at `path` with Records records in shuffled key order, in one transaction.
void seed(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO games (Gamemedium, Gamename, Mediumname, MSXtype, Imagename, Track)"
                       " VALUES ('Rom', ?1, ?2, 'MSX2', 'none.bmp', '7')",
                       -1, &insert, nullptr);
    std::vector<int> order(Records);
    for (int i = 0; i < Records; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(1));
    for (int i : order) {
        const std::string key = keyOf(i);
        sqlite3_bind_text(insert, 1, key.c_str(), static_cast<int>(key.size()) - 4, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::fprintf(stderr, "game_lookup: seeding failed: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "fern-lookup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("game_lookup: cannot make a temporary folder");
        return 1;
    }
    const fs::path folder = pattern;
    const std::string path = (folder / "gamedata.db").string();
    const long rssBefore = peakRssKb();
    int status = 0;
    try {
        fern::createGameTable(path);
        seed(path);
        fern::SqliteGameTable table;
        table.open(path);
        std::printf("%d records in %s (%.1f MB)\n", table.recordCount(), path.c_str(),
                    static_cast<double>(fs::file_size(path)) / 1e6);
        struct Case { const char* what; std::string key; };
        for (const auto& c : {Case{"missing key", "game050000x.rom"}, Case{"last key", keyOf(Records - 1)}}) {
            std::optional<int> position;
            bool found = false;
            int count = 0;
            const double ms = medianMs(9, [&] {
                count = table.recordCount();
                position = table.positionOf(c.key);
                found = position && table.locate(c.key);
                if (!found)
                    table.first();
            });
            std::printf("count + positionOf + locate/first, %s: median %.3f ms (of %d, position %d, found %s)\n",
                        c.what, ms, count, position.value_or(-1), found ? "yes" : "no");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "game_lookup: %s\n", error.what());
        status = 1;
    }
    std::printf("peak RSS: %ld KB before, %ld KB after\n", rssBefore, peakRssKb());
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return status;
}

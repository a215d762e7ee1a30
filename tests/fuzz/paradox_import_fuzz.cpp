// libFuzzer target: the import of an old Paradox game table fed any file at all. The table is read
// by the reader program, which is ended after a short silence, so an input on which pxlib loops is
// one more table put aside rather than a hang.
//   build/fuzz/tests/paradox_import_fuzz NEW_CORPUS tests/fuzz/paradox_corpus -max_total_time=240 -max_len=20480
// At exit it prints how many inputs were imported, put aside, refused or no table at all, and the
// slowest import. It stops at the first input after which the folder is not as the import promises:
// the old bytes kept under their name and a game table of the imported count in the table's place,
// or, when refused, the file as it was.

#include "brain/sqlite_game_table.h"
#include "core/error.h"
#include "platform/native/paradox_import.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Tally {
    std::size_t imported = 0, putAside = 0, refused = 0, noTable = 0;
    double slowestMs = 0;
    fs::path folder = fs::temp_directory_path() / ("fern-paradox-fuzz-" + std::to_string(::getpid()));
    Tally() { fs::create_directories(folder); }
    ~Tally()
    {
        std::printf("paradox_import_fuzz: %zu imported, %zu put aside, %zu refused, %zu no Paradox table; "
                    "slowest %.0f ms\n",
                    imported, putAside, refused, noTable, slowestMs);
        fs::remove_all(folder);
    }
};

std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "paradox_import_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Tally tally;
    for (const auto& entry : fs::directory_iterator(tally.folder))
        fs::remove_all(entry.path());
    const fs::path table = tally.folder / "gamedata.db";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(table, std::ios::binary) << bytes;

    fern::ParadoxImport import(PARADOX_READER, {std::chrono::milliseconds(300), std::chrono::milliseconds(3000)});
    const auto started = std::chrono::steady_clock::now();
    try {
        const auto imported = import.importParadox(table.string());
        if (!imported) {
            ++tally.noTable;
            if (slurp(table) != bytes)
                broken("a file that is no Paradox table was changed");
        } else {
            ++(imported->damaged ? tally.putAside : tally.imported);
            if (imported->keptFiles.empty() || slurp(tally.folder / imported->keptFiles.front()) != bytes)
                broken("the old table is not kept whole under its name");
            fern::SqliteGameTable games;
            games.open(table.string());
            if (games.recordCount() != imported->games)
                broken("the new table does not hold the imported games");
        }
    } catch (const fern::Error& error) {
        ++tally.refused;
        if (slurp(table) != bytes)
            broken("a refused table was changed");
    }
    tally.slowestMs = std::max(
        tally.slowestMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    return 0;
}

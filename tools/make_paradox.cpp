// Writes an old Paradox game table with pxlib, for trying the launcher's import as a player would:
//   make_paradox [--games N] [--codepage CP] [--unkeyed] OUT.db
// N sample games (default 500), keyed on Gamemedium as the old tables were, code page 1252.

#include "paradox_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    fern::tools::ParadoxTable table;
    int games = 500;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc)
            games = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--codepage") == 0 && i + 1 < argc)
            table.codePage = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--unkeyed") == 0)
            table.keyed = false;
        else if (!out && argv[i][0] != '-')
            out = argv[i];
        else
            out = nullptr, i = argc;
    }
    if (!out || games < 0) {
        std::fprintf(stderr, "usage: %s [--games N] [--codepage CP] [--unkeyed] OUT.db\n", argv[0]);
        return 2;
    }
    table.records = fern::tools::sampleGames(games);
    try {
        fern::tools::writeParadoxTable(out, table);
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}

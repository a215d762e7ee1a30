// Makes an empty game table (the launcher's MSXDATA/gamedata.db) at the path given. An existing
// file is never replaced: the tool refuses and says so.

#include "brain/sqlite_game_table.h"
#include "core/error.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MSXDATA/gamedata.db\n", argv[0]);
        return 2;
    }
    try {
        fern::createGameTable(argv[1]);
    } catch (const fern::Error& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}

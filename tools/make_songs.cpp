// Writes the application directory's background songs 1.mid ... 72.mid into the folder given on
// the command line. Every song is composed by code and comes out the same on every run.

#include "song_composer.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (int number = 1; number <= fern::tools::songCount; ++number) {
        const std::string path = std::string(argv[1]) + "/" + std::to_string(number) + ".mid";
        const auto song = fern::tools::composeSong(number);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
            return 1;
        }
    }
    return 0;
}

// Writes a blank, formatted 720 KB MSX-DOS floppy image: 1,440 sectors of 512 bytes, 2 sectors a
// cluster, 1 reserved sector, 2 FATs of 3 sectors, 112 root entries, media byte F9, 9 sectors a
// track, 2 sides.

#include "disk_image.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGE.dsk\n", argv[0]);
        return 2;
    }
    const auto image = fern::tools::blankMsxDosDisk();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

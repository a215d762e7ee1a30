// Times the bridge's split of long option lines (400 KB of one-letter words) in the three places
// a run of words becomes a path: the cartridges, a disk drive and the tape; and a line of a
// hundred drive switches with 4 KB of words each, which asks the file system the most. Files are
// asked about on the real file system, as the bridge does.
//   option_line [KILOBYTES]   (400 by default)

#include "bridge/option_line.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    const std::size_t kilobytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 400;
    std::string words;
    while (words.size() < kilobytes * 1024)
        words += "a ";
    const std::string drives = " -diska /tmp/drivea.dsk -diskb /tmp/driveb.dsk -rom 0,0";
    struct Shape { const char* name; std::string line; };
    Shape shapes[] = {
        {"cartridges", words + drives},
        {"tape", "/tmp/x.rom" + drives + " -tape " + words},
        {"drive A", " -diska " + words + "-diskb /tmp/driveb.dsk -rom 0,0"},
        {"100 drives", ""},
    };
    // The worst for the file system: a hundred drive switches, each followed by 4 KB of words.
    std::string drive = " -diska";
    while (drive.size() < 4096)
        drive += " a";
    for (std::size_t i = 0; i < kilobytes / 4; ++i)
        shapes[3].line += drive;
    std::size_t asked = 0;
    const fern::bridge::FileExists exists = [&asked](const std::string& path) {
        ++asked;
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    for (const Shape& shape : shapes) {
        asked = 0;
        const auto started = std::chrono::steady_clock::now();
        const std::clock_t processor = std::clock();
        const auto line = fern::bridge::parseOptionLine(shape.line, exists);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
        const double processorMs = 1000.0 * static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC;
        std::printf("%-10s %7zu bytes: %9.2f ms (processor %9.2f ms), %zu files asked about, %zu paths\n",
                    shape.name, shape.line.size(), took.count(), processorMs, asked, line.paths.size());
    }
}

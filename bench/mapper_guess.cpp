// Times the mapper guess that picking an unknown cartridge runs: the guess on the bytes alone and
// the whole step the pick waits for (reading the file, then the guess), for 1 MB and 4 MB files of
// random bytes with ASCII 8 KB switch stores among them, and for a worst case of nothing but 32h
// bytes (a store candidate at every byte).
//   mapper_guess

#include "library/mapper_guess.h"
#include "median.h"
#include "platform/std_file_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using fern::bench::medianMs;

std::string randomRom(std::size_t size)
{
    std::mt19937 random(20);
    std::string bytes(size, '\0');
    for (auto& byte : bytes)
        byte = static_cast<char>(random());
    for (std::size_t at = 100; at + 3 < size; at += 4000)
        bytes.replace(at, 3, "\x32\x00\x68", 3);
    return bytes;
}

} // namespace

int main()
{
    const fs::path folder = fs::temp_directory_path() / ("fern-mapper-guess-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fern::StdFileSystem files;
    std::printf("%-34s %12s %18s\n", "cartridge", "guess (ms)", "read + guess (ms)");
    for (std::size_t megabytes : {1u, 4u}) {
        const std::size_t size = megabytes << 20;
        const std::pair<const char*, std::string> cases[] = {{"random bytes, ASCII 8 KB stores", randomRom(size)},
                                                             {"nothing but 32h", std::string(size, '\x32')}};
        for (const auto& [name, bytes] : cases) {
            const fs::path file = folder / "game.rom";
            std::ofstream(file, std::ios::binary) << bytes;
            volatile int sink = 0;
            const double guess = medianMs(51, [&] { sink = sink + fern::guessMapper(bytes).value_or(fern::mapper::Item{}); });
            const double pick = medianMs(51, [&] {
                const auto read = files.read(file.string(), size);
                sink = sink + fern::guessMapper(read.value_or("")).value_or(fern::mapper::Item{});
            });
            std::printf("%zu MB %-29s %12.3f %18.3f\n", megabytes, name, guess, pick);
        }
    }
    fs::remove_all(folder);
}

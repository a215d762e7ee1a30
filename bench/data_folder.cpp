// Times what an installed copy does at each start before its window: bringing the player's data
// folder up to date with the installed template. The first start copies everything; every later
// start with an unchanged template should cost little more than a stat a file.
//   data_folder TEMPLATE_DIR      (e.g. PREFIX/share/fern after cmake --install)

#include "platform/native/data_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TEMPLATE_DIR\n", argv[0]);
        return 2;
    }
    const std::string data = std::filesystem::temp_directory_path() / "fern-data-folder-bench";
    std::filesystem::remove_all(data);
    auto start = Clock::now();
    const auto first = fern::refreshFromTemplate(argv[1], data);
    std::printf("first start: %zu files copied in %.2f ms\n", first.added.size(), msSince(start));
    constexpr int Rounds = 50;
    start = Clock::now();
    for (int i = 0; i < Rounds; ++i)
        fern::refreshFromTemplate(argv[1], data);
    std::printf("later start, template unchanged: %.3f ms (mean of %d)\n", msSince(start) / Rounds, Rounds);
    std::filesystem::remove_all(data);
}

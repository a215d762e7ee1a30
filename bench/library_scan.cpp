// Times the library's first scan of 5,000 cartridges of 128 KB (page cache warm) against
// `find DIR -type f -print0 | xargs -0 -P$(nproc) -n 64 sha1sum` over the same files, median of
// 5 interleaved rounds each: the scanner alone, and the scan through the library's file (a new
// file each round, committed every 256 files, the mapper guessed for each cartridge). Target:
// each at most 1.5x the shell's time.
//   library_scan   (the files are made in a temporary folder and removed afterwards)

#include "library/library_store.h"
#include "library/scanner.h"
#include "platform/native/file_hash.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int Files = 5000;
constexpr std::size_t Size = 128 * 1024;

double secondsOf(auto&& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int main()
{
    const fs::path root = fs::temp_directory_path() / ("fern-library-scan-bench-" + std::to_string(::getpid()));
    std::mt19937 random(1);
    std::string bytes(Size, '\0');
    for (int i = 0; i < Files; ++i) {
        for (auto& byte : bytes)
            byte = static_cast<char>(random());
        const fs::path folder = root / ("folder" + std::to_string(i / 500));
        fs::create_directories(folder);
        std::ofstream(folder / ("Game " + std::to_string(i) + " (1987)(Konami).rom"), std::ios::binary) << bytes;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto sha1 = [](std::string_view data) { return fern::hashBytes(data, QCryptographicHash::Sha1); };
    const std::string shell = "find '" + root.string() + "' -type f -print0 | xargs -0 -P" + std::to_string(cores) +
                              " -n 64 sha1sum > /dev/null";
    const fs::path library = root.string() + ".db";
    const std::atomic<bool> never{false};
    std::vector<double> scans, stores, shells;
    std::size_t found = 0, stored = 0;
    for (int round = 0; round < 6; ++round) {
        const double scan = secondsOf([&] { found = fern::library::scanFolders({root.string()}, sha1).games.size(); });
        for (const char* end : {"", "-wal", "-shm"})
            fs::remove(library.string() + end);
        const double store = secondsOf([&] {
            auto opened = fern::library::LibraryStore::open(library.string());
            opened.store->addFolder(root.string());
            opened.store->rescan(sha1, nullptr, {}, {}, never);
            stored = opened.store->games().size();
        });
        const double sums = secondsOf([&] { [[maybe_unused]] int rc = std::system(shell.c_str()); });
        if (round > 0) { // the first round warms the page cache
            scans.push_back(scan);
            stores.push_back(store);
            shells.push_back(sums);
        }
    }
    fs::remove_all(root);
    for (const char* end : {"", "-wal", "-shm"})
        fs::remove(library.string() + end);
    const double ratio = median(scans) / median(shells);
    const double storeRatio = median(stores) / median(shells);
    std::printf("first scan of %zu cartridges of 128 KB on %u threads: %.3f s; through the library's file (%zu rows): "
                "%.3f s; find | xargs -P%u sha1sum: %.3f s; ratios %.2f and %.2f (bound 1.5): %s\n",
                found, cores, median(scans), stored, median(stores), cores, median(shells), ratio, storeRatio,
                ratio <= 1.5 && storeRatio <= 1.5 ? "within" : "OVER");
    return ratio <= 1.5 && storeRatio <= 1.5 ? 0 : 1;
}

// Times the software database: the parse of openMSX's softwaredb.xml (a fresh parse each round),
// the SHA1 of a 1 MB ROM file, and the lookup of a SHA1 that the database has and one it has not.
// A first need that parses for more than 50 ms makes the program parse ahead on a worker thread.
//   software_database [DATABASE]   (DATABASE defaults to openmsx-data's softwaredb.xml)

#include "platform/native/xml_software_database.h"
#include "platform/std_file_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

/// The processor time of this thread in milliseconds: the machine's other load disturbs it far
/// less than the wall-clock time.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

/// The medians of the wall-clock and processor time of `rounds` calls of `f`, in milliseconds.
template <typename F> std::pair<double, double> medianMs(int rounds, F&& f)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        f();
        cpu.push_back(threadCpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return {median(wall), median(cpu)};
}

/// The first SHA1 that the database file names, read as plain text.
std::string firstHashIn(const std::string& path)
{
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto tag = text.find("<hash");
    const auto start = tag == std::string::npos ? tag : text.find('>', tag);
    return start == std::string::npos ? std::string() : text.substr(start + 1, 40);
}

} // namespace

int main(int argc, char** argv)
{
    using fern::XmlSoftwareDatabase;
    const std::string path = argc > 1 ? argv[1] : fern::OpenMsxSoftwareDatabase;
    const fern::StdFileSystem files;

    std::size_t known = 0;
    const auto [parseMs, parseCpuMs] = medianMs(7, [&] {
        XmlSoftwareDatabase database(files, path);
        if (database.state() != XmlSoftwareDatabase::State::Ready) {
            std::fprintf(stderr, "software_database: %s cannot be used\n", path.c_str());
            std::exit(1);
        }
        known = database.find(firstHashIn(path)) ? 1 : 0;
    });
    std::printf("parse of %s (%.2f MB): median %.1f ms, processor %.1f ms (of 7)\n", path.c_str(),
                static_cast<double>(fs::file_size(path)) / 1e6, parseMs, parseCpuMs);

    const fs::path rom = fs::temp_directory_path() / ("fern-bench-" + std::to_string(::getpid()) + ".rom");
    {
        std::vector<char> bytes(1 << 20);
        std::mt19937 random(1);
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        std::ofstream(rom, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    XmlSoftwareDatabase database(files, path);
    database.state();
    std::string sha1;
    const auto [hashMs, hashCpuMs] =
        medianMs(21, [&] { sha1 = database.digest(rom.string()).value_or(fern::RomDigest{}).sha1; });
    std::printf("SHA1 of a 1 MB ROM file: median %.2f ms, processor %.2f ms (of 21)\n", hashMs, hashCpuMs);
    fs::remove(rom);

    const std::string hit = firstHashIn(path);
    bool found = false;
    // Timed 100,000 at a time: one lookup is shorter than the clocks' own cost.
    constexpr int Batch = 100000;
    const auto lookupUs = [&](const std::string& key) {
        return 1000 * medianMs(7, [&] {
                   for (int i = 0; i < Batch; ++i)
                       found = database.find(key).has_value();
               }).first / Batch;
    };
    const double missUs = lookupUs(sha1);
    std::printf("lookup of that (unknown) SHA1: median %.2f us (found: %s)\n", missUs, found ? "yes" : "no");
    const double hitUs = lookupUs(hit);
    std::printf("lookup of a known SHA1: median %.2f us (found: %s)\n", hitUs, found && known ? "yes" : "no");
    return 0;
}

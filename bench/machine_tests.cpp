// Asking openMSX about every machine it knows, as the Machines window does on its first opening:
// bench/machine_tests [PARALLEL]. openMSX's own home is a scratch folder, so nothing of the
// player's is read or written. Prints the reading of the descriptions, the fingerprint of the
// folders and the whole test, each the median of three rounds.
#include "machines/machine_file.h"
#include "machines/machine_tests.h"
#include "machines/openmsx_places.h"
#include "platform/native/find_program.h"

#include "median.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    namespace m = fern::machines;
    const auto program = fern::findProgram("openmsx");
    if (!program) {
        std::fprintf(stderr, "openMSX is not installed\n");
        return 1;
    }
    const auto home = std::filesystem::temp_directory_path() / ("fern-bench-machines-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("OPENMSX_HOME", home.c_str(), 1);
    const int parallel = argc > 1 ? std::atoi(argv[1]) : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));

    std::vector<m::MachineFile> all;
    const double listing = fern::bench::medianMs(3, [&] { all = m::listMachines(m::machineFolders()); });
    const double fingerprint = fern::bench::medianMs(3, [&] { m::currentFingerprint(*program); });
    std::vector<std::string> names;
    for (const auto& machine : all)
        if (machine.problem.empty() && m::generationRank(machine.generation) >= 0)
            names.push_back(machine.name);
    std::size_t canRun = 0;
    const double testing = fern::bench::medianMs(3, [&] {
        const auto answers = m::testMachines(names, {*program, parallel, std::chrono::seconds(5), std::nullopt});
        canRun = std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.second.canRun; });
    });
    std::filesystem::remove_all(home);
    std::printf("%zu descriptions read in %.1f ms; folders' fingerprint %.1f ms\n", all.size(), listing, fingerprint);
    std::printf("%zu MSX machines tested, %d at once, in %.0f ms (%.1f ms each); %zu can run\n", names.size(), parallel,
                testing, testing / names.size(), canRun);
    return 0;
}

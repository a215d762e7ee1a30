/*
 * Works out the disk-game advice line from files alone. diskAdvice takes the machine that the
 * machine file names for a type and frequency, falling back to a C-BIOS name, and reads its
 * description through describe. Only when that machine reads cleanly and has no drive does it
 * consult the kept answers. It then describes each machine those answers say can run and lets
 * driveMachineFor choose among them.
 */
#include "machines/disk_advice.h"

#include "machines/machine_choice.h"
#include "machines/machine_file.h"
#include "machines/machine_tests.h"
#include "machines/openmsx_places.h"
#include "platform/regular_file.h"

#include <stdexcept>

namespace fern::machines {

namespace {

constexpr std::size_t MachineChoiceLimit = 64 * 1024;

// The description openMSX would take for `name`: the player's own before the system's.
std::optional<MachineFile> describe(const std::string& name)
{
    auto folders = machineFolders();
    // Later folders are tried first, and within a folder NAME.xml comes before
    // NAME/hardwareconfig.xml; the first readable file ends the search, even if its description
    // has a problem.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        for (const std::string& path : {folder->first + "/" + name + ".xml", folder->first + "/" + name + "/hardwareconfig.xml"})
            if (const FileBytes bytes = readRegularFile(path, MachineFileLimit); bytes.bytes) {
                MachineFile machine = readMachineFile(name, *bytes.bytes);
                machine.path = path;
                machine.ownFolder = folder->second;
                return machine;
            }
    return std::nullopt;
}

} // namespace

std::string diskAdvice(const std::string& emulatorFolder, const std::string& type, int frequency,
                       const std::string& program)
{
    // For example, "MSX2" at 60 gives "C-BIOS_MSX2_BR" and at 50 gives "C-BIOS_MSX2"; this name
    // stands when machines.txt cannot be read or has no matching row.
    std::string chosen = "C-BIOS_" + type + (frequency == 60 ? "_BR" : "");
    // The file name is appended without a separator, so emulatorFolder must end with one.
    if (const FileBytes file = readRegularFile(emulatorFolder + "machines.txt", MachineChoiceLimit); file.bytes) {
        try {
            // There is no break, so when several rows match, the last one wins.
            for (const Row& row : readRows(*file.bytes))
                if (row.type == type && row.frequency == frequency)
                    chosen = row.machine;
        } catch (const std::runtime_error&) {
            return ""; // the bridge says what is wrong with the machine file
        }
    }
    const auto machine = describe(chosen);
    if (!machine || !machine->problem.empty() || machine->hasDrive)
        return "";
    // Without kept answers there is nothing yet to choose from, so the line only says the search
    // is under way.
    const auto kept = readAnswers(emulatorFolder + AnswersFileName, currentFingerprint(program));
    if (!kept)
        return "Disk game: " + chosen + " has no disk drive; the emulator looks for a machine with one that can run "
               "(Emulator > Machines… shows them)";
    std::vector<MachineFile> candidates;
    for (const auto& [name, answer] : kept->answers)
        if (answer.canRun)
            if (auto candidate = describe(name); candidate && candidate->problem.empty())
                candidates.push_back(std::move(*candidate));
    if (const auto taken = driveMachineFor(*machine, candidates, kept->answers))
        return "Disk game: " + chosen + " has no disk drive, so it runs on " + *taken;
    return "Disk game: " + chosen + " has no disk drive, nor can any machine with one tested so far run here: "
           "add your own system ROMs in Emulator > Machines…";
}

} // namespace fern::machines

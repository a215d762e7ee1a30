#pragma once

// What the launcher needs to know of an openMSX machine, read from its hardware description.

#include <string>
#include <string_view>
#include <vector>

namespace fern::machines {

/// One machine openMSX knows: a NAME.xml (or NAME/hardwareconfig.xml) in a machine folder.
struct MachineFile {
    std::string name;       ///< what -machine takes: the file name without ".xml"
    std::string path;       ///< the description's path, the file system's bytes
    std::string generation; ///< <type>: "MSX", "MSX2", "MSX2+", "MSXturboR", or another system's
    std::string maker;      ///< <manufacturer>
    std::string model;      ///< <code>
    std::string year;       ///< <release_year>
    std::string keyboard;   ///< <keyboard_type>, which tells the region ("jp_jis", "gb", "int" …)
    bool hasDrive = false;  ///< a floppy disk controller among its devices
    bool ownFolder = false; ///< from the player's own machine folder
    std::string problem;    ///< why the description cannot be read; empty when it was
};

/// The generations the launcher offers, oldest first; other systems (SVI, ColecoVision) are left out.
inline constexpr std::string_view Generations[] = {"MSX", "MSX2", "MSX2+", "MSXturboR"};
/// The place of `generation` in Generations, -1 for another system.
int generationRank(std::string_view generation);
/// The machine file's word ("MSX1", "MSX2", "MSX2+") for a generation, empty for MSXturboR and others.
std::string machineTypeOf(std::string_view generation);

/// The largest description read; Debian's largest is 8 KB.
inline constexpr std::size_t MachineFileLimit = 256 * 1024;

/// Reads a description's bytes. A malformed one comes back with its `problem` set, never a throw.
MachineFile readMachineFile(std::string name, const std::string& bytes);

/// Every machine in `folders` (each with the flag of the player's own), later folders' machines
/// replacing earlier ones of the same name as openMSX does, sorted by name. Only regular files up to
/// MachineFileLimit are read; one that cannot be read is listed with its problem.
std::vector<MachineFile> listMachines(const std::vector<std::pair<std::string, bool>>& folders);

} // namespace fern::machines

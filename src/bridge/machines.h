#pragma once

#include <map>
#include <string>
#include <utility>

namespace fern::bridge {

/// The openMSX machine for each machine type ("MSX1", "MSX2", "MSX2+") and frequency (50, 60):
/// the free C-BIOS machines unless the player's machine file names others.
class Machines {
public:
    Machines();

    /// Reads the machine file's text: lines "TYPE FREQUENCY MACHINE" ("MSX2 60Hz Sony_HB-F1XD"),
    /// blank lines and lines beginning with '#' skipped. Throws std::runtime_error naming the
    /// first line it does not understand.
    void read(const std::string& text);

    /// The machine for `type` ("MSX1", "MSX2", "MSX2+") at `frequency` (50 or 60).
    const std::string& machine(const std::string& type, int frequency) const;
    /// Takes `machine` for `type` at `frequency` for this launch.
    void choose(const std::string& type, int frequency, std::string machine);

    /// Whether `machine` has a disk drive: as its description says when it was read (knowDrive),
    /// else any but the C-BIOS machines.
    bool hasDrive(const std::string& machine) const;
    /// What `machine`'s description says: a disk controller among its devices or not.
    void knowDrive(std::string machine, bool hasDrive) { m_drives[std::move(machine)] = hasDrive; }

private:
    std::map<std::pair<std::string, int>, std::string> m_machines;
    std::map<std::string, bool> m_drives;
};

/// Whether `machine` is one of the free C-BIOS machines, which have no disk drive.
bool isCBios(const std::string& machine);

} // namespace fern::bridge

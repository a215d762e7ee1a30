#pragma once

#include "bridge/machines.h"
#include "bridge/openmsx_items.h"
#include "bridge/option_line.h"
#include "options/launch_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fern::bridge {

/// A reason the emulator cannot start, in words for the player.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the translation asks of the file system.
struct Files {
    FileExists exists;                                       ///< a file is there
    std::function<std::uintmax_t(const std::string&)> size; ///< its size in bytes, 0 when unknown
    std::function<bool(const std::string&)> isBlankDefault;  ///< one of the two blank default disks
    std::function<bool(const std::string& machine)> fmPacRom; ///< openMSX finds the FM-PAC's ROM
};

/// The openMSX command line for one option line.
struct OpenMsxLaunch {
    std::string machine;
    std::vector<std::string> configuration; ///< the machine and the media, what -testconfig checks
    std::vector<std::string> commands;      ///< the settings, as "-command" "set …" pairs
    std::vector<std::string> notes;         ///< what the player should know although the game starts
    std::vector<Said> said;                 ///< each choice left out or ignored

    /// The whole command line, without the program's own name.
    std::vector<std::string> arguments() const;
};

/// What openMSX makes of one switch of the launcher's line.
enum class Use {
    Ignored,    ///< nothing: openMSX has no such setting, or it has no meaning on Linux
    Machine,    ///< chooses the machine, with the others of its kind (machineFor)
    Cartridges, ///< the slots' mapper numbers, with each file's size and origin (translate)
    Media,      ///< a drive's or the tape's path
    Setting,    ///< openMSX settings, made by the row's `setting`
    Items,      ///< item by item, as openMsxItems() says
};

/// One switch's meaning for openMSX.
struct Meaning {
    std::string_view name; ///< a switch of switches::All
    Use use = Use::Ignored;
    /// Setting: the settings ("name value") for the switch's word, or for its absence.
    std::vector<std::string> (*setting)(std::optional<std::string_view> word) = nullptr;
};

/// The meaning of each switch of the launcher's line, one row each, in the launcher's order.
const std::vector<Meaning>& openMsxMeanings();

/// The openMSX machine the option line asks for: its type from -msx1 / -msx2+ (MSX2 without
/// either) and its frequency from -ifreq 60 (50 Hz without it).
std::string machineFor(const OptionLine& line, const Machines& machines);

/// Where a slot's mapper type came from, and the type when the launch file names it.
struct SlotMapper {
    MapperFrom from = MapperFrom::Player;
    /// The mapper list's item, -1 for none; nothing: the option line's -rom number.
    std::optional<int> type;
};
using SlotMappers = std::array<SlotMapper, 2>;

/// Translates the option line into openMSX arguments. The first command keeps openMSX from saving
/// our settings into the player's own settings file. A slot whose type came from the database or
/// is left to the emulator gets no -romtype: openMSX applies its own. Throws Failure when nothing
/// could run: a disk game with no cartridge on a machine without a disk drive.
OpenMsxLaunch translate(const OptionLine& line, const Machines& machines, const Files& files,
                        const SlotMappers& mappers = {});

} // namespace fern::bridge

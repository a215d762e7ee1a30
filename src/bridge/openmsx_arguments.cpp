#include "bridge/openmsx_arguments.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fern::bridge {

namespace {

constexpr long long z80Hertz = 3579545;
// openMSX's own SHA1 database knows the mapper of plain ROMs; naming one overrides it and breaks them.
constexpr std::uintmax_t plainRomSize = 32 * 1024;

std::optional<int> numberOf(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The two mapper numbers of "-rom A,B"; nothing where a number is missing.
std::pair<std::optional<int>, std::optional<int>> mappersOf(const std::string& value)
{
    const auto comma = value.find(',');
    if (comma == std::string::npos)
        return {numberOf(value), std::nullopt};
    return {numberOf(std::string_view(value).substr(0, comma)), numberOf(std::string_view(value).substr(comma + 1))};
}

} // namespace

std::vector<std::string> OpenMsxLaunch::arguments() const
{
    std::vector<std::string> all = configuration;
    all.insert(all.end(), commands.begin(), commands.end());
    return all;
}

std::string machineFor(const OptionLine& line, const Machines& machines)
{
    std::string type = "MSX2";
    if (line.has("-msx1"))
        type = "MSX1";
    else if (line.has("-msx2+"))
        type = "MSX2+";
    const bool sixty = line.has("-ifreq") && line.switches.at("-ifreq") == "60";
    return machines.machine(type, sixty ? 60 : 50);
}

OpenMsxLaunch translate(const OptionLine& line, const Machines& machines, const Files& files,
                        const SlotMappers& mappers)
{
    OpenMsxLaunch launch;
    launch.machine = machineFor(line, machines);
    auto& arguments = launch.configuration;
    arguments = {"-machine", launch.machine};

    const auto numbers = line.has("-rom") ? mappersOf(line.switches.at("-rom"))
                                          : std::pair<std::optional<int>, std::optional<int>>{};
    const auto cartridge = [&](PathValue::Place place, const char* option, std::optional<int> number,
                               const SlotMapper& given) {
        const PathValue* slot = line.at(place);
        if (!slot)
            return false;
        arguments.insert(arguments.end(), {option, slot->path});
        const std::optional<int> mapper = given.type ? given.type : number;
        const bool ownType = given.from == MapperFrom::Database || given.from == MapperFrom::Emulator;
        // openMSX reads 0 to 5 as the emulator's own mapper numbers; -1 would be fatal.
        if (!ownType && mapper && *mapper >= 0 && *mapper <= 5 && files.size(slot->path) > plainRomSize)
            arguments.insert(arguments.end(), {"-romtype", std::to_string(*mapper)});
        return true;
    };
    const bool slot1 = cartridge(PathValue::Place::Slot1, "-carta", numbers.first, mappers[0]);
    const bool slot2 = cartridge(PathValue::Place::Slot2, "-cartb", numbers.second, mappers[1]);

    std::vector<const PathValue*> games;
    for (auto place : {PathValue::Place::DiskA, PathValue::Place::DiskB})
        if (const PathValue* drive = line.at(place); drive && !files.isBlankDefault(drive->path))
            games.push_back(drive);
    if (isCBios(launch.machine)) {
        for (const PathValue* game : games) {
            const std::string reason = "The disk image " + game->path + " needs a machine with a disk drive, which " +
                                       launch.machine +
                                       " does not have. Disk games need real MSX system ROMs (in "
                                       "~/.openMSX/share/systemroms) and an openMSX machine with a disk drive "
                                       "named in emulator/machines.txt.";
            if (!slot1 && !slot2)
                throw Failure(reason);
            launch.notes.push_back(reason + " The cartridge starts without the disk.");
        }
    } else {
        // A real machine gets drive A as the launcher fills it, drive B only with a game in it,
        // so a machine with one drive still starts.
        if (const PathValue* driveA = line.at(PathValue::Place::DiskA))
            arguments.insert(arguments.end(), {"-diska", driveA->path});
        if (const PathValue* driveB = line.at(PathValue::Place::DiskB); driveB && !files.isBlankDefault(driveB->path))
            arguments.insert(arguments.end(), {"-diskb", driveB->path});
    }
    // openMSX refuses to start without the tape file; the launcher always names one.
    if (const PathValue* tape = line.at(PathValue::Place::Tape); tape && files.exists(tape->path))
        arguments.insert(arguments.end(), {"-cassetteplayer", tape->path});

    const auto set = [&](const std::string& setting) {
        launch.commands.insert(launch.commands.end(), {"-command", "set " + setting});
    };
    set("save_settings_on_exit off");
    if (line.has("-cpuspeed"))
        if (const auto percent = numberOf(line.switches.at("-cpuspeed")); percent && *percent > 0) {
            set("z80_freq_locked off");
            set("z80_freq " + std::to_string(z80Hertz * *percent / 100));
        }
    // Without a -volume piece the launcher's slider stands at 10 of 15.
    int volume = 10;
    if (line.has("-volume"))
        volume = std::clamp(numberOf(line.switches.at("-volume")).value_or(10), 0, 15);
    set("master_volume " + std::to_string((volume * 100 + 7) / 15));
    set(std::string("limitsprites ") + (line.has("-sprite") && line.switches.at("-sprite") == "1" ? "on" : "off"));
    return launch;
}

} // namespace fern::bridge

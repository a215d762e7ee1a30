#include "bridge/openmsx_arguments.h"

#include "machines/openmsx_places.h"
#include "options/switches.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fern::bridge {

namespace {

namespace sw = switches;

constexpr long long z80Hertz = 3579545;
// openMSX's own options for the two drives, named as the launcher's switches are.
constexpr const char* openMsxDiskA = "-diska";
constexpr const char* openMsxDiskB = "-diskb";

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

std::vector<std::string> cpuSpeed(std::optional<std::string_view> word)
{
    const auto percent = word ? numberOf(*word) : std::nullopt;
    if (!percent || *percent <= 0)
        return {};
    return {"z80_freq_locked off", "z80_freq " + std::to_string(z80Hertz * *percent / 100)};
}

std::vector<std::string> volume(std::optional<std::string_view> word)
{
    // Without a volume piece the launcher's slider stands at 10 of 15.
    const int level = std::clamp(word ? numberOf(*word).value_or(10) : 10, 0, 15);
    return {"master_volume " + std::to_string((level * 100 + 7) / 15)};
}

} // namespace

const std::vector<Meaning>& openMsxMeanings()
{
    static const std::vector<Meaning> meanings{
        {sw::DiskA, Use::Media},
        {sw::DiskB, Use::Media},
        {sw::Msx1, Use::Machine},
        {sw::Msx2, Use::Machine},
        {sw::Msx2Plus, Use::Machine},
        {sw::Rom, Use::Cartridges},
        {sw::CpuSpeed, Use::Setting, cpuSpeed},
        {sw::SoundQuality, Use::Items},
        {sw::Volume, Use::Setting, volume},
        {sw::Video, Use::Items},
        {sw::FmPac, Use::Items},
        {sw::Scc, Use::Items},
        {sw::Frequency, Use::Machine},
        {sw::Ram, Use::Items},
        {sw::Vram, Use::Items},
        {sw::Sprite, Use::Items},
        {sw::Adjust, Use::Items},
        {sw::Chipset, Use::Items},
        {sw::ModeSwitch, Use::Items},
        {sw::Sync, Use::Items},
        {sw::Sound, Use::Items},
        {sw::Tape, Use::Media},
        {sw::Verbose, Use::Ignored},
    };
    return meanings;
}

std::vector<std::string> OpenMsxLaunch::arguments() const
{
    std::vector<std::string> all = configuration;
    all.insert(all.end(), commands.begin(), commands.end());
    return all;
}

std::string machineFor(const OptionLine& line, const Machines& machines)
{
    std::string type = "MSX2";
    if (line.has(sw::Msx1))
        type = "MSX1";
    else if (line.has(sw::Msx2Plus))
        type = "MSX2+";
    const bool sixty = line.value(sw::Frequency) == "60";
    return machines.machine(type, sixty ? 60 : 50);
}

OpenMsxLaunch translate(const OptionLine& line, const Machines& machines, const Files& files,
                        const SlotMappers& mappers)
{
    OpenMsxLaunch launch;
    launch.machine = machineFor(line, machines);
    auto& arguments = launch.configuration;
    arguments = {"-machine", launch.machine};

    const auto numbers = line.has(sw::Rom) ? mappersOf(std::string(*line.value(sw::Rom)))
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
        if (!ownType && mapper && *mapper >= 0 && *mapper <= 5 && files.size(slot->path) > sw::LargestPlainRom)
            arguments.insert(arguments.end(), {"-romtype", std::to_string(*mapper)});
        return true;
    };
    const bool slot1 = cartridge(PathValue::Place::Slot1, "-carta", numbers.first, mappers[0]);
    const bool slot2 = cartridge(PathValue::Place::Slot2, "-cartb", numbers.second, mappers[1]);

    std::vector<const PathValue*> games;
    for (auto place : {PathValue::Place::DiskA, PathValue::Place::DiskB})
        if (const PathValue* drive = line.at(place); drive && !files.isBlankDefault(drive->path))
            games.push_back(drive);
    if (!machines.hasDrive(launch.machine)) {
        for (const PathValue* game : games) {
            const std::string reason = "The disk image " + game->path + " needs a machine with a disk drive, which " +
                                       launch.machine +
                                       " does not have, and no machine with a drive can run here. Disk games need "
                                       "real MSX system ROMs, your own: add them in the launcher's Emulator > "
                                       "Machines window (openMSX looks in " +
                                       machines::shownSystemRoms() + ") and choose a machine with a drive there.";
            if (!slot1 && !slot2)
                throw Failure(reason);
            launch.notes.push_back(reason + " The cartridge starts without the disk.");
        }
    } else {
        // A real machine gets drive A as the launcher fills it, drive B only with a game in it,
        // so a machine with one drive still starts.
        if (const PathValue* driveA = line.at(PathValue::Place::DiskA))
            arguments.insert(arguments.end(), {openMsxDiskA, driveA->path});
        if (const PathValue* driveB = line.at(PathValue::Place::DiskB); driveB && !files.isBlankDefault(driveB->path))
            arguments.insert(arguments.end(), {openMsxDiskB, driveB->path});
    }
    // openMSX refuses to start without the tape file; the launcher always names one.
    if (const PathValue* tape = line.at(PathValue::Place::Tape); tape && files.exists(tape->path))
        arguments.insert(arguments.end(), {"-cassetteplayer", tape->path});

    const auto set = [&](const std::string& setting) {
        launch.commands.insert(launch.commands.end(), {"-command", "set " + setting});
    };
    set("save_settings_on_exit off");
    std::vector<Extension> extensions;
    for (const Meaning& meaning : openMsxMeanings()) {
        if (meaning.use == Use::Setting)
            for (const std::string& setting : meaning.setting(line.value(meaning.name)))
                set(setting);
        if (meaning.use != Use::Items)
            continue;
        const ItemMeaning* item = itemOf(line, meaning.name);
        if (!item) {
            // A typed line may hold a word no item writes; a switch not written leaves openMSX alone.
            if (const auto word = line.value(meaning.name))
                launch.said.push_back({std::string(meaning.name) + " " + std::string(*word) +
                                           " ignored: no item of the window writes it",
                                       ""});
            continue;
        }
        if (item->kind == ItemMeaning::Kind::Settings)
            for (const std::string_view setting : item->settings)
                set(std::string(setting));
        else if (item->kind == ItemMeaning::Kind::Plugged)
            extensions.push_back(item->extension);
        else if (item->kind == ItemMeaning::Kind::Ignored)
            launch.said.push_back({std::string(item->what) + " ignored: " + std::string(item->why),
                                   "You chose \"" + std::string(item->item) + "\" (" + std::string(meaning.name) +
                                       " " + std::string(item->word.value_or("")) + ")"});
    }
    Plugging plugging = plug(extensions, slot1, slot2, line.has(sw::Msx1),
                             [&] { return files.fmPacRom && files.fmPacRom(launch.machine); });
    arguments.insert(arguments.end(), plugging.arguments.begin(), plugging.arguments.end());
    launch.said.insert(launch.said.begin(), plugging.said.begin(), plugging.said.end());
    return launch;
}

} // namespace fern::bridge

/*
 * Turns the launcher's list items into what openMSX does with them, and decides which extensions
 * reach the cartridge slots. openMsxItems holds one row per switch and word; itemOf finds a line's
 * row by comparing the switch's word, or its absence, with each row's word. plug takes the
 * extensions those rows ask for, drops the ones the machine or openMSX cannot use, and returns the
 * openMSX arguments together with a log line for each extension left out.
 */
#include "bridge/openmsx_items.h"

#include "machines/openmsx_places.h"
#include "options/switches.h"

#include <algorithm>

namespace fern::bridge {

namespace {

namespace sw = switches;
using Kind = ItemMeaning::Kind;

// A row whose word is NotWritten matches a line that lacks the switch, because OptionLine::value
// gives nullopt for an absent switch.
constexpr std::nullopt_t NotWritten = std::nullopt;

// These builders fill ItemMeaning's fields in declaration order; the fields a kind does not use
// keep their empty values, and Memory stands in the extension field only because it needs some
// value.
ItemMeaning own(std::string_view name, std::optional<std::string_view> word, std::string_view item)
{
    return {name, word, item, Kind::OpenMsxOwn, {}, Extension::Memory, {}, {}};
}

ItemMeaning sets(std::string_view name, std::optional<std::string_view> word, std::string_view item,
                 std::vector<std::string_view> settings)
{
    return {name, word, item, Kind::Settings, std::move(settings), Extension::Memory, {}, {}};
}

ItemMeaning plugs(std::string_view name, std::string_view word, std::string_view item, Extension extension)
{
    return {name, word, item, Kind::Plugged, {}, extension, {}, {}};
}

ItemMeaning ignored(std::string_view name, std::string_view word, std::string_view item, std::string_view what,
                    std::string_view why)
{
    return {name, word, item, Kind::Ignored, {}, Extension::Memory, what, why};
}

struct ExtensionName {
    Extension extension;
    std::string_view openMsx; ///< openMSX's extension
    std::string_view shown;   ///< the player's name for it
};

// nameOf indexes this table by the enum's value, so its rows must stay in Extension's order:
// Memory, Scc, FmPac.
constexpr ExtensionName ExtensionNames[] = {
    {Extension::Memory, "ram512k", "Memory mapper"},
    {Extension::Scc, "scc", "SCC"},
    {Extension::FmPac, "fmpac", "FM-PAC"},
};

const ExtensionName& nameOf(Extension extension)
{
    return ExtensionNames[static_cast<int>(extension)];
}

} // namespace

// The table is built once, on the first call, and every later call and every pointer that itemOf
// returns refer to that same vector.
const std::vector<ItemMeaning>& openMsxItems()
{
    // The PC's own hardware does not exist for a program on Linux: openMSX draws and plays
    // through the desktop.
    constexpr std::string_view PcVideo = "PC video card", PcSound = "PC sound card";
    constexpr std::string_view InAWindow = "openMSX draws in a window of the desktop";
    constexpr std::string_view DesktopSound = "openMSX plays through the desktop's sound";
    constexpr std::string_view FullVdp = "openMSX always emulates the VDP fully";
    static const std::vector<ItemMeaning> items{
        own(sw::SoundQuality, "5", "5"),
        sets(sw::SoundQuality, "4", "4", {"resampler blip"}),
        sets(sw::SoundQuality, "3", "3", {"resampler blip"}),
        sets(sw::SoundQuality, "2", "2", {"resampler fast"}),
        sets(sw::SoundQuality, "1", "1", {"resampler fast"}),
        own(sw::Video, "0", "320x200"),
        sets(sw::Video, "1", "320x240", {"scale_factor 1"}),
        sets(sw::Video, "2", "640x480", {"scale_factor 2"}),
        // The MSX's own width: no border beside the picture.
        sets(sw::Video, "3", "256x212", {"scale_factor 1", "horizontal_stretch 256"}),
        own(sw::FmPac, NotWritten, "FM-PAC OFF"),
        plugs(sw::FmPac, "1", "FM-PAC OPL2 (Adlib)", Extension::FmPac),
        plugs(sw::FmPac, "2", "FM-PAC MPU401 (MIDI)", Extension::FmPac),
        plugs(sw::FmPac, "3", "FM-PAC MPU401 & OPL2", Extension::FmPac),
        own(sw::Scc, "0", "SCC OFF"),
        plugs(sw::Scc, "1", "SCC ON", Extension::Scc),
        own(sw::Ram, NotWritten, "128Kb Ram"),
        plugs(sw::Ram, "16", "256Kb Ram", Extension::Memory),
        plugs(sw::Ram, "32", "512Kb Ram", Extension::Memory),
        own(sw::Vram, NotWritten, "128Kb Vram"),
        ignored(sw::Vram, "16", "256Kb Vram", "256 KB video memory",
                "openMSX has no such setting"),
        // "Show all" promises every sprite, and openMSX's own default limits them.
        sets(sw::Sprite, NotWritten, "Show all", {"limitsprites off"}),
        sets(sw::Sprite, "1", "Limit to 4/8", {"limitsprites on"}),
        own(sw::Adjust, NotWritten, "NO"),
        ignored(sw::Adjust, "1", "Horizontal", "VDP emulation", FullVdp),
        ignored(sw::Adjust, "2", "Vertical", "VDP emulation", FullVdp),
        ignored(sw::Adjust, "3", "Fully", "VDP emulation", FullVdp),
        ignored(sw::Chipset, "1", "Vesa", PcVideo, InAWindow),
        ignored(sw::Chipset, "2", "S3 Chipset", PcVideo, InAWindow),
        own(sw::Chipset, "255", "Autodetect"),
        own(sw::ModeSwitch, NotWritten, "NO"),
        ignored(sw::ModeSwitch, "1", "VGA", "VGA", InAWindow),
        own(sw::Sync, NotWritten, "NO"),
        // Every frame of the VDP drawn, none skipped.
        sets(sw::Sync, "1", "All", {"maxframeskip 0"}),
        sets(sw::Sound, "0", "No sound", {"mute on"}),
        ignored(sw::Sound, "1", "Int. Speaker", PcSound, DesktopSound),
        ignored(sw::Sound, "2", "Adlib", PcSound, DesktopSound),
        ignored(sw::Sound, "3", "Sound Blaster", PcSound, DesktopSound),
        ignored(sw::Sound, "4", "Gravis Ultra", PcSound, DesktopSound),
        ignored(sw::Sound, "5", "SB AWE32", PcSound, DesktopSound),
        own(sw::Sound, "255", "Autodetect"),
    };
    return items;
}

// Absent compared with absent counts as equal, so a line without the FmPac switch finds "FM-PAC
// OFF". A word that no row holds, such as Sound "7", finds no row and yields nullptr.
const ItemMeaning* itemOf(const OptionLine& line, std::string_view name)
{
    const std::optional<std::string_view> word = line.value(name);
    const auto& items = openMsxItems();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const ItemMeaning& item) { return item.name == name && item.word == word; });
    return found == items.end() ? nullptr : &*found;
}

std::string_view openMsxName(Extension extension)
{
    return nameOf(extension).openMsx;
}

// wanted is taken by value, so sorting and erasing here leave the caller's vector as it was.
Plugging plug(std::vector<Extension> wanted, bool slotA, bool slotB, bool msx1, const std::function<bool()>& fmPacRom)
{
    Plugging plugging;
    // Sorting by enum value puts the extensions in slot priority. unique then drops repeats, so
    // two items asking for Scc plug it only once.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (!msx1)
        std::erase(wanted, Extension::Memory);
    // Because of the && order, fmPacRom is called only when the FM-PAC is still wanted.
    if (std::find(wanted.begin(), wanted.end(), Extension::FmPac) != wanted.end() && !fmPacRom()) {
        std::erase(wanted, Extension::FmPac);
        plugging.said.push_back({"FM-PAC left out: openMSX has no FM-PAC ROM",
                                 "Put the ROM of your own FM-PAC (fmpac.rom) in " + machines::shownSystemRoms() +
                                     "; the MSX2+ has MSX-MUSIC built in"});
    }
    const int free = (slotA ? 0 : 1) + (slotB ? 0 : 1);
    // With no slot free, nothing is plugged. Each wanted extension gets its own log line, and no
    // expander is added because it would need a slot too.
    if (free == 0) {
        for (Extension extension : wanted)
            plugging.said.push_back({std::string(nameOf(extension).shown) + " left out: both slots hold cartridges",
                                     "The machine has two cartridge slots, and a slot expander would need one"});
        return plugging;
    }
    // The expander takes the last free slot: B, unless a cartridge holds B. For example, with both
    // slots empty and Memory, Scc and FmPac wanted, free is 2 and three are wanted, so the
    // arguments become "-extb slotexpander -ext ram512k -ext scc -ext fmpac".
    if (static_cast<int>(wanted.size()) > free)
        plugging.arguments = {slotB ? "-exta" : "-extb", "slotexpander"};
    // Extensions are appended in priority order, so with only one slot free and a single extension
    // wanted, that extension goes straight into the free slot without an expander.
    for (Extension extension : wanted)
        plugging.arguments.insert(plugging.arguments.end(), {"-ext", std::string(openMsxName(extension))});
    return plugging;
}

} // namespace fern::bridge

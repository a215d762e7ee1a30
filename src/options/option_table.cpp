/*
 * Builds the static table of the launcher's options from small helpers that each fill part of an
 * OptionRow or SwitchRule, and answers lookups into it. list and slider start a row, remembered
 * and shown add the game-record field and the tip, and the SwitchRule helpers pick how the row
 * writes its switch. The table is built on the first call of optionTable, and its row order is the
 * order of the switches on the command line.
 */
#include "options/option_table.h"

#include "core/text.h"
#include "options/switches.h"

#include <algorithm>
#include <stdexcept>

namespace fern {

namespace {

using Place = SettingsPlace::Kind;
using Form = SwitchRule::Form;
namespace sw = switches;

// kind stays at its default List; slider() is the only helper that sets Slider.
OptionRow list(std::string control, std::vector<std::string> items, SettingsPlace settings, SwitchRule rule)
{
    OptionRow row;
    row.control = std::move(control);
    row.items = std::move(items);
    row.settings = std::move(settings);
    row.switchRule = std::move(rule);
    return row;
}

// Takes the row by value and returns it changed, so the calls nest around list():
// remembered(list(...), ...).
OptionRow remembered(OptionRow row, Field field, std::vector<std::string> recordTexts)
{
    row.field = field;
    row.recordTexts = std::move(recordTexts);
    return row;
}

// start is the position before anything is loaded, within min and max, as in the CPU speed row's
// 1, 500 and 100.
OptionRow slider(std::string control, int min, int max, int start, SettingsPlace settings, SwitchRule rule)
{
    OptionRow row;
    row.control = std::move(control);
    row.kind = OptionRow::Kind::Slider;
    row.min = min;
    row.max = max;
    row.start = start;
    row.settings = std::move(settings);
    row.switchRule = std::move(rule);
    return row;
}

// Each item's text is the whole switch; an empty text leaves that item out of the command line.
SwitchRule flags(std::vector<std::string_view> perItem)
{
    SwitchRule rule;
    rule.form = Form::FlagPerItem;
    rule.values = std::move(perItem);
    return rule;
}

// noItem is written while no item is selected: freq's rule then writes 60, the same as its 60Hz
// item.
SwitchRule values(std::string_view name, std::vector<std::string_view> perItem, std::string_view noItem = {})
{
    SwitchRule rule;
    rule.form = Form::ValuePerItem;
    rule.name = name;
    rule.values = std::move(perItem);
    rule.noItem = noItem;
    return rule;
}

// Shared by index and position; without omittedAt the switch is always written.
SwitchRule number(Form form, std::string_view name, std::optional<int> omittedAt = std::nullopt)
{
    SwitchRule rule;
    rule.form = form;
    rule.name = name;
    rule.omittedAt = omittedAt;
    return rule;
}

SwitchRule index(std::string_view name, std::optional<int> omittedAt = std::nullopt)
{
    return number(Form::Index, name, omittedAt);
}

SwitchRule position(std::string_view name, std::optional<int> omittedAt = std::nullopt)
{
    return number(Form::Position, name, omittedAt);
}

/// The rule followed by the next row's index after a comma.
SwitchRule joined(SwitchRule rule)
{
    rule.joinsNext = true;
    return rule;
}

SettingsPlace digit(int position, std::string name)
{
    return {Place::Digit, position, std::move(name)};
}


// Strips trailing blanks, so the mapper items ("Konami 8kB ") give record texts without them
// ("Konami 8kB").
std::vector<std::string> trimmed(const std::vector<std::string>& items)
{
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(withoutTrailingBlanks(item));
    return out;
}

/// The row with the tip its handler shows and the picture that follows it.
OptionRow shown(OptionRow row, std::vector<std::string> tip, OptionRow::Picture picture = OptionRow::Picture::None)
{
    row.tip = std::move(tip);
    row.picture = picture;
    return row;
}

OptionTable makeTable()
{
    using Picture = OptionRow::Picture;
    // The six mapper types, trailing blanks included; the record keeps them without.
    const std::vector<std::string> MapperTypes{"Konami 8kB ",    "Konami 16kB", "Konami5 8kB  ", "Konami4 8kB",
                                               "ASCII 8kB     ", "ASCII 16kB"};
    // Used both as the FM-PAC list's items and, unchanged, as its record texts.
    const std::vector<std::string> FmPacModes{"FM-PAC OFF", "FM-PAC OPL2 (Adlib)", "FM-PAC MPU401 (MIDI)",
                                              "FM-PAC MPU401 & OPL2"};
    // slotb must stay right after slota: slota's rule joins the next row's index after a comma,
    // and slotb has no switch of its own. The digit places use positions 1 to 16 once each. Some
    // defaults write nothing: computer's MSX2 flag is empty, the 50Hz and first memory items have
    // empty values, the CPU speed is left out at 100 and the FM-PAC at index 0. The volume is left
    // out at 10 rather than at its start of 15, so an untouched volume writes its switch.
    return {
        shown(remembered(list("computer", {"MSX1", "MSX2", "MSX2+"}, digit(1, "machine"),
                              flags({sw::Msx1, "", sw::Msx2Plus})),
                         Field::MSXtype, {"MSX1", "MSX2", "MSX2+"}),
              {"Choose the MSX model:", "", "MSX1 for 64K games", "MSX2 for 128K games", "MSX2+for screen 12 games"},
              Picture::Machine),
        shown(remembered(list("slota", MapperTypes, digit(5, "mapper type of slot 1"), joined(index(sw::Rom))),
                         Field::Romtype, trimmed(MapperTypes)),
              {"This setting lets you choose between", "five different game cartridge formats.",
               "If you have trouble finding the", "right type, try using the quicksettings."}),
        list("slotb", MapperTypes, digit(6, "mapper type of slot 2"), SwitchRule{}),
        slider("TrackBar1", 1, 500, 100, SettingsPlace{Place::Speed, 0, "CPU speed"}, position(sw::CpuSpeed, 100)),
        slider("sqbar", 1, 5, 5, digit(7, "sound quality"), position(sw::SoundQuality)),
        shown(slider("volbar", 0, 15, 15, SettingsPlace{Place::Volume, 0, "volume"}, position(sw::Volume, 10)),
              {"This slider changes the sound volume", "of the MSX.", "", "It does not change the soundvolume of",
               "the FERN MSX front-end"}),
        shown(list("resolutie", {"320x200", "320x240", "640x480", "256x212"}, digit(8, "screen resolution"),
                   index(sw::Video)),
              {"Here you can select the screen", "resolution for the MSX emulation."}),
        shown(remembered(list("FMPACselect", FmPacModes, digit(9, "FM-PAC"), index(sw::FmPac, 0)), Field::FMPAC,
                         FmPacModes),
              {"Here you can select if you want to use", "a panasonic FM-PAC sound cartridge.", "",
               "This chip will give you great improvement", "in sound quality when used with a lot of the MSX2 games"},
              Picture::FmPac),
        shown(remembered(list("sccselect", {"SCC OFF", "SCC ON"}, digit(10, "SCC"), index(sw::Scc)), Field::SCC,
                         {"No", "Yes"}),
              {"Here you can select if you want to use", "a Konami SCC 8 channel soundchip.", "",
               "This chip will give you great improvement", "in sound quality when used with 50% of the konami games"},
              Picture::Scc),
        shown(list("freq", {"50Hz", "60Hz"}, digit(2, "video frequency"), values(sw::Frequency, {"", "60"}, "60")),
              {"Here you can select if you want to use", "50 or 60 Hz.", "",
               "Herzt is the number of times the screen will be refreshed.",
               "60 Hz will make the screen a little bigger."}),
        shown(remembered(list("Sram", {"128Kb Ram", "256Kb Ram", "512Kb Ram"}, digit(3, "main memory"),
                              values(sw::Ram, {"", "16", "32"})),
                         Field::Memory, {"128", "256", "512"}),
              {"Here you can select how much memory", " you want to make available for the MSX.", "",
               "Some games, like Metal Gear 2 use 512Kb of memory"}),
        shown(remembered(list("Svram", {"128Kb Vram", "256Kb Vram"}, digit(4, "video memory"),
                              values(sw::Vram, {"", "16"})),
                         Field::Videomemory, {"128", "256"}),
              {"Here you can select how much video", "memory you want to emulate.", "",
               "The video memory increases the video", "performance"}),
        list("spritegroup", {"Show all", "Limit to 4/8"}, digit(11, "sprites"), values(sw::Sprite, {"", "1"})),
        list("vdpgroup", {"NO", "Horizontal", "Vertical", "Fully"}, digit(12, "VDP emulation"), index(sw::Adjust, 0)),
        list("sadapter", {"Vesa", "S3 Chipset", "Autodetect"}, digit(15, "PC video adapter"),
             values(sw::Chipset, {"1", "2", "255"})),
        list("vgabox", {"NO", "VGA"}, digit(13, "VGA"), values(sw::ModeSwitch, {"", "1"})),
        list("syncbox", {"NO", "All"}, digit(14, "sync VDP"), values(sw::Sync, {"", "1"})),
        list("scrd", {"No sound", "Int. Speaker", "Adlib", "Sound Blaster", "Gravis Ultra", "SB AWE32", "Autodetect"},
             digit(16, "PC sound card"), values(sw::Sound, {"0", "1", "2", "3", "4", "5", "255"})),
    };
}

} // namespace

// Any index outside recordTexts, including -1 for no selection or any index of a row with no
// record texts, gives the empty string.
std::string OptionRow::recordText(int index) const
{
    return index >= 0 && index < static_cast<int>(recordTexts.size()) ? recordTexts[static_cast<std::size_t>(index)]
                                                                     : std::string();
}

// Compares whole texts exactly; when texts repeat, the first matching item wins.
std::optional<int> OptionRow::itemFor(std::string_view stored) const
{
    const auto found = std::find(recordTexts.begin(), recordTexts.end(), stored);
    if (found == recordTexts.end())
        return std::nullopt;
    return static_cast<int>(found - recordTexts.begin());
}

const OptionTable& optionTable()
{
    // A function-local static: built on the first call, thread-safe since C++11, and shared by
    // every later caller.
    static const OptionTable table = makeTable();
    return table;
}

// A linear search by control name; the first row with that name is returned.
const OptionRow& rowOf(const OptionTable& table, std::string_view control)
{
    const auto found = std::find_if(table.begin(), table.end(), [control](const OptionRow& row) { return row.control == control; });
    if (found == table.end())
        throw std::out_of_range("no option row for " + std::string(control));
    return *found;
}

} // namespace fern

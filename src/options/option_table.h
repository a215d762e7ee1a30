#pragma once

// The emulator's options, one row each: the control and its items, the game-record field and its
// texts, the place in the settings line, and the switch. The option controls are made from it,
// and the command line, the settings file and the Brain read it; a new option is a new row.

#include "options/field.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

/// Where an option's value stands in the settings line of settings.CFG.
struct SettingsPlace {
    enum class Kind {
        None,   ///< not saved
        Digit,  ///< one character among the digits that open the line
        Volume, ///< the one or two digits after them
        Speed,  ///< the digits after "#"
        Tail,   ///< one digit after the "00" that ends the fixed fields: where a new option goes
    };
    Kind kind = Kind::None;
    /// Digit: the position in the line, 1 for its first character (1 to 16, never more: the
    /// volume follows at 17). Tail: the position after the "00", 1 for its first character.
    int position = 0;
    /// How the settings messages name the option.
    std::string name;
};

/// How an option forms its piece of the command line.
struct SwitchRule {
    enum class Form {
        None,         ///< no switch of its own (it may follow the row before: `joinsNext`)
        FlagPerItem,  ///< `values[i]` is the whole switch for item i ("-msx1"); empty: none
        ValuePerItem, ///< `name` and `values[i]` for item i ("-ram 16"); empty or no item: none
        Index,        ///< `name` and the selected index, -1 for none
        Position,     ///< `name` and the slider's position
    };
    Form form = Form::None;
    std::string_view name;
    /// Index and Position: the value at which the switch is left out; without it, always written.
    std::optional<int> omittedAt;
    std::vector<std::string_view> values;
    /// ValuePerItem: the value written while no item is selected; empty: none.
    std::string_view noItem;
    /// Index: the next row's index follows after a comma ("-rom 0,5").
    bool joinsNext = false;
};

/// One option.
struct OptionRow {
    enum class Kind { List, Slider };
    /// The control's name ("computer"); views and tests find it by that name.
    std::string control;
    Kind kind = Kind::List;
    /// List: the items as the list shows them, trailing blanks included.
    std::vector<std::string> items;
    /// Slider: its range and its position before anything is loaded.
    int min = 0, max = 0, start = 0;
    /// The game-record field that remembers it, with the field's text for each item: the text a
    /// new or changed record gets, and the text that selects the item when a known game is applied.
    std::optional<Field> field;
    std::vector<std::string> recordTexts;
    SettingsPlace settings;
    SwitchRule switchRule;
    /// The tip its handler shows while tips are on, line by line; none when empty.
    std::vector<std::string> tip;
    /// The window's picture that follows the option: the machine picture is loaded for the
    /// selected item before the record is checked, a chip's picture shown or hidden after it.
    enum class Picture { None, Machine, Scc, FmPac };
    Picture picture = Picture::None;

    /// The record's text for item `index`; empty for no item (the record then holds no value).
    std::string recordText(int index) const;
    /// The item that a stored record text selects; nothing for a text that is none of them.
    std::optional<int> itemFor(std::string_view stored) const;
};

using OptionTable = std::vector<OptionRow>;

/// The launcher's options, in the order of their switches in the command line.
const OptionTable& optionTable();

/// The row of `control` in `table`; throws std::out_of_range when it has none.
const OptionRow& rowOf(const OptionTable& table, std::string_view control);

namespace mapper {
/// The items of the cartridge slots' mapper lists ("Konami 8kB " …), as their indexes.
enum Item : int { Generic8kB, Generic16kB, KonamiScc, Konami, Ascii8kB, Ascii16kB };
} // namespace mapper

} // namespace fern

#pragma once

// What each item of the window's lists becomes in openMSX: one row per switch and item. The first
// item of a list leaves openMSX's own setting as the player has it; every other item sets its
// counterpart, plugs in an extension, or is ignored with the reason said.

#include "bridge/option_line.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern::bridge {

/// Something the player chose that this launch leaves out or ignores: one line of the log, and
/// its first part for the launcher's status line.
struct Said {
    std::string status; ///< "SCC left out: both slots hold cartridges"; never holds ". "
    std::string detail; ///< what the log adds: the choice, or what the player can do

    /// The log's line: the status, then the detail.
    std::string logLine() const { return status + (detail.empty() ? "" : ". " + detail); }
};

/// The extensions the window's items may ask for, in the order in which they get a slot (after
/// the player's cartridges).
enum class Extension { Memory, Scc, FmPac };

/// One item of the window and its meaning in openMSX.
struct ItemMeaning {
    enum class Kind {
        OpenMsxOwn, ///< nothing: openMSX's own setting stands
        Settings,   ///< `settings` are set
        Plugged,    ///< `extension` is plugged in
        Ignored,    ///< nothing, and said: `what` ignored, `why`
    };
    std::string_view name;                ///< the switch
    std::optional<std::string_view> word; ///< the word after it; nothing: the switch is not written
    std::string_view item;                ///< the window's item that writes it
    Kind kind = Kind::OpenMsxOwn;
    std::vector<std::string_view> settings; ///< Settings: "name value" each
    Extension extension = Extension::Memory;
    std::string_view what, why; ///< Ignored
};

/// Every item of every list whose switch openMSX reads item by item, in the launcher's order.
const std::vector<ItemMeaning>& openMsxItems();

/// The row of the switch `name` as `line` has it (its word, or its absence); nothing when no item
/// of the window writes what the line holds.
const ItemMeaning* itemOf(const OptionLine& line, std::string_view name);

/// openMSX's name of `extension` ("scc").
std::string_view openMsxName(Extension extension);

/// What the extensions became.
struct Plugging {
    std::vector<std::string> arguments; ///< "-ext scc" …, after the cartridges' arguments
    std::vector<Said> said;             ///< each extension left out, and why
};

/// Plugs `wanted` into the two cartridge slots that the cartridges leave free (`slotA`, `slotB`:
/// a cartridge is there), in the order of priority of Extension. More than fit go behind a slot
/// expander in the last free slot; with both slots taken, each is left out and said. Memory is
/// plugged on an MSX1 only (the MSX2 and MSX2+ machines have 512 KB), the FM-PAC only when
/// `fmPacRom` says openMSX has its ROM (asked only when the FM-PAC is wanted).
Plugging plug(std::vector<Extension> wanted, bool slotA, bool slotB, bool msx1, const std::function<bool()>& fmPacRom);

} // namespace fern::bridge

#pragma once

// Knowing a cartridge by its contents: what openMSX's software database says of a ROM file, put
// into the six mapper types of the cartridge slots, and shown in the Brain box.

#include "controls/controls.h"
#include "core/paths.h"
#include "options/launch_file.h"
#include "platform/software_database.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fern {

class FileSystem;

/// What a cartridge needs of the six mapper types.
struct MapperNeed {
    enum class Kind { Item, NoMapper, NoEquivalent };
    Kind kind = Kind::NoMapper;
    /// With Item: the mapper list's item (mapper::Item).
    int item = -1;
};

/// The need of a dump whose database type is `type` (compared without regard to letter case, as
/// openMSX reads it) for a ROM of `romSize` bytes: a ROM of 32 KB or less, a dump without a type
/// and a plain type (Normal…, Mirrored…, Page…) need no mapper; KonamiSCC, Konami, ASCII8,
/// ASCII16, GenericKonami, 8kB and 16kB have their item; every other type has no equivalent.
MapperNeed mapperNeed(std::string_view type, std::uintmax_t romSize);

/// The Brain box's line for a known dump: "<title> - <company> <year> - <mapper type, or: no
/// mapper needed>" (an empty company or year is left out, the item's trailing blanks too).
std::string softwareLineOf(const SoftwareDump& dump, MapperNeed need);

/// The launcher's switch (settings/switches_file.h) that remembers whether the mapper type is
/// detected automatically.
inline constexpr const char* DetectTypeSwitch = "DetectType";

/// The controls the identification speaks through.
struct IdentityControls {
    /// The Brain box's line for the software database's answer, and its hint.
    Label& softwareLine;
    /// The name line, which carries the same hint.
    Label& databaseline;
    /// The two menu items that use the detected type.
    MenuItem& useDetectedType;
    MenuItem& autoDetectType;
    /// The mapper list of slot 1, where a detected type is selected.
    Combo& slota;
    /// The mapper list of slot 2, which detection never changes: its item is the player's.
    Combo& slotb;
};

/// The identification of the cartridges in slots 1 and 2, and the player's choice to use what it
/// finds. From a cartridge's identification until the player selects an item in that slot's list,
/// the slot's type is the detected one while automatic detection is on.
class CartridgeIdentity {
public:
    CartridgeIdentity(SoftwareDatabase& software, FileSystem& files, const AppPaths& paths, IdentityControls controls)
        : m_software(software), m_files(files), m_paths(paths), m_controls(controls) {}

    /// Looks the cartridge `path` of slot 1 (shown as `name`) up in the software database and
    /// shows what it knows; a cartridge the database does not know gets a guess from its code.
    /// With automatic detection on, selects the detected or guessed mapper type in slota (no
    /// handler runs). An empty path is no cartridge.
    void identify(const std::string& path, const std::string& name);
    /// Identifies the cartridge `path` put straight into slot 2, without a word: the Brain box
    /// speaks of slot 1, and slotb keeps its item.
    void identifySlot2(const std::string& path);
    /// Slot 1's cartridge went to slot 2: its identification goes with it, and slot 1 has none.
    void moveDown();
    /// Slot 1 holds no cartridge any more: nothing is detected.
    void forget();
    /// Slot 2 holds no cartridge any more.
    void forgetSlot2();
    /// The player selected an item in the list of slot `slot` (0 or 1), the same one again too:
    /// from now on that slot's type is the list's.
    void chosen(int slot);
    /// Selects the detected mapper type in slota as the player's own choice would.
    void useDetectedType();
    /// Switches the automatic selection of the detected mapper type and remembers it.
    void switchAutomatic();
    /// Reads whether the mapper type is detected automatically; on without its file.
    void loadSetting();
    /// Where the mapper type of slot `slot` (0 or 1) comes from now, and the item it stands for
    /// (-1 for none), for the cartridge `path`: the detection's while automatic detection is on,
    /// the player has not selected an item in the slot's list since, and the list still shows the
    /// item the identification left there; else the player's list.
    LaunchFacts::Slot launchSlot(int slot, std::string path) const;

private:
    /// What the identification of one cartridge found.
    struct Found {
        /// Where the type was found; Player: not identified. Emulator: no type was found, so the
        /// emulator's own detection decides.
        MapperFrom from = MapperFrom::Player;
        /// The item detected or guessed; -1 while none is.
        int detected = -1;
        /// The slot's list item when the identification was done.
        int listItem = -1;
        bool chosen = false;
        bool noGuess = false;
    };

    /// Identifies the cartridge `path`; `line` gets the Brain box's words for it.
    Found examine(const std::string& path, std::string& line);
    /// The Brain box's line for a cartridge the database does not know, after guessing its type
    /// from the bytes its digest was taken of.
    std::string guessLine(const RomDigest& digest, Found& found);
    std::string noGuessLine() const;
    void showLine(const std::string& line);

    SoftwareDatabase& m_software;
    FileSystem& m_files;
    const AppPaths& m_paths;
    IdentityControls m_controls;
    std::array<Found, 2> m_found;
    /// Slot 1's cartridge as the Brain box names it.
    std::string m_name;
};

} // namespace fern

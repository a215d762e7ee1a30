#pragma once

// Knowing a cartridge by its contents: what openMSX's software database says of a ROM file, put
// into the six mapper types of the cartridge slots, and shown in the Brain box.

#include "controls/controls.h"
#include "core/paths.h"
#include "msx/launch_file.h"
#include "platform/software_database.h"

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

/// The file beside settings.CFG that remembers whether the mapper type is detected automatically.
inline constexpr const char* DetectSettingsFile = "cartridge.CFG";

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
};

/// The identification of the cartridge in slot 1, and the player's choice to use what it finds.
class CartridgeIdentity {
public:
    CartridgeIdentity(SoftwareDatabase& software, FileSystem& files, const AppPaths& paths, IdentityControls controls)
        : m_software(software), m_files(files), m_paths(paths), m_controls(controls) {}

    /// Looks the cartridge `path` (shown as `name`) up in the software database and shows what it
    /// knows; a cartridge the database does not know gets a guess from its code. With automatic
    /// detection on, selects the detected or guessed mapper type in slota (no handler runs). An
    /// empty path, or the file list's mask as the name, is no cartridge.
    void identify(const std::string& path, const std::string& name);
    /// Slot 1 holds no cartridge any more: nothing is detected.
    void forget();
    /// Selects the detected mapper type in slota as the player's own choice would.
    void useDetectedType();
    /// Switches the automatic selection of the detected mapper type and remembers it.
    void switchAutomatic();
    /// Reads whether the mapper type is detected automatically; on without its file.
    void loadSetting();
    /// Where slot 1's mapper type comes from now: the database or the guess while automatic
    /// detection is on and slota still shows what the identification left there, else the player.
    MapperFrom slot1MapperFrom() const;

private:
    /// The Brain box's line for a cartridge the database does not know, after guessing its type
    /// from the bytes its digest was taken of.
    std::string guessLine(const RomDigest& digest);

    SoftwareDatabase& m_software;
    FileSystem& m_files;
    const AppPaths& m_paths;
    IdentityControls m_controls;
    /// The slota item detected or guessed for the cartridge of slot 1; -1 while none is.
    int m_detected = -1;
    /// Where the identification found the type, and slota's item when it was done.
    MapperFrom m_from = MapperFrom::Player;
    int m_identifiedItem = -1;
};

} // namespace fern

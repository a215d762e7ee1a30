#pragma once

// The launch as a structured file beside the emulator, written with the option file: the bridge
// takes each path from it byte for byte instead of splitting the option line at blanks, and
// learns where each slot's mapper type came from. Header and writer: the bridge reads the same
// names (with Qt's JSON reader).

#include <string>
#include <string_view>
#include <vector>

namespace fern {

/// Where a cartridge slot's mapper type came from.
enum class MapperFrom {
    Database, ///< openMSX's software database knows the cartridge: its own type applies
    Guess,    ///< guessed from the cartridge's code
    Player,   ///< the slot's list as the player, the settings or a game record left it
    Emulator, ///< detection found no type: the emulator's own detection decides
};

/// The launch file's name in the emulator folder.
inline constexpr const char* LaunchFileName = "launch.json";

/// The bridge's log in the emulator folder, rewritten at each launch before the emulator runs.
inline constexpr const char* BridgeLogName = "bridge.log";
/// What begins a line of the bridge's log that says a choice the launch left out or ignored:
/// "Said: SCC left out: both slots hold cartridges. The machine has …".
inline constexpr std::string_view SaidPrefix = "Said: ";
/// The said lines of a bridge log's `text`, each up to its first ". ": the status line's words.
std::vector<std::string> saidIn(std::string_view text);

/// What one launch holds, paths as the file system's bytes.
struct LaunchFacts {
    struct Slot {
        std::string path; ///< empty for an empty slot
        MapperFrom mapperFrom = MapperFrom::Player;
        /// The mapper list's item the cartridge gets, -1 for none; the slot's own list shows it
        /// only while it came from the player.
        int mapperType = -1;
    };
    /// The game's resume state, while the player has games resume where they were left.
    struct Resume {
        std::string stem;     ///< the stem its states are saved under; empty: no resume state is kept
        std::string line;     ///< the resume line, written beside them
        std::string gameStem; ///< the game's own stem, whose ".game" file names the game's path
        std::string game;     ///< the game file's path
        std::string load;     ///< the state to load at the start; empty: the game starts afresh
        std::string pool;     ///< a folder added to openMSX's file pools first (a moved game file)
    };
    std::string optionLine; ///< the line of the option file this launch belongs to
    Slot slot1, slot2;
    std::string diskA, diskB, tape;
    Resume resume;
};

/// The word the file writes for `from`: "database", "guess", "player" or "emulator".
constexpr std::string_view wordOf(MapperFrom from)
{
    switch (from) {
    case MapperFrom::Database:
        return "database";
    case MapperFrom::Guess:
        return "guess";
    case MapperFrom::Player:
        return "player";
    case MapperFrom::Emulator:
        return "emulator";
    }
    return "player";
}

/// The launch file's text: a JSON object whose texts are all hexadecimal bytes or fixed words,
/// so any byte of a path or the line survives.
std::string launchFileText(const LaunchFacts& facts);

} // namespace fern

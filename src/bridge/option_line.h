#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern::bridge {

/// Where a path stands in an option line: its place in the machine and its bytes in the line.
struct PathValue {
    enum class Place { Slot1, Slot2, DiskA, DiskB, Tape };
    Place place;
    std::string path;
    std::size_t begin = 0; ///< the path's first byte in the line
    std::size_t end = 0;   ///< one past its last byte
};

/// One option line of the emulator, split into its paths and its switches.
struct OptionLine {
    std::vector<PathValue> paths;                 ///< in the order of the line
    /// Each switch read and the word after it: "" for a flag or a path switch.
    std::map<std::string, std::string, std::less<>> switches;
    std::vector<std::string> unknown;             ///< words that are no switch of the emulator

    /// The path at `place`, or nothing when the line names none there.
    const PathValue* at(PathValue::Place place) const;
    /// Whether the line holds the switch `name`.
    bool has(std::string_view name) const { return switches.find(name) != switches.end(); }
    /// The word after the switch `name`; nothing when the line does not hold it.
    std::optional<std::string_view> value(std::string_view name) const;
};

/// Whether a path names an existing file; paths with blanks are rejoined by asking it.
using FileExists = std::function<bool(const std::string& path)>;

/// Splits `line` as the launcher writes it: the cartridges are the words before the first
/// -diska (the slot 1 path, then the slot 2 path; a leading blank means slot 1 is empty), and the
/// switches follow in the launcher's order (-diska, -diskb, the machine, -rom, … -tape, -verbose):
/// a switch-like word out of that order belongs to the path before it, so a file name cannot
/// change the machine. A run of blanks is one separator. A path that holds blanks is rejoined
/// from its words: the longest join that names an existing file and is followed by a switch in
/// order, else every word up to that switch; where two cartridge paths stand side by side the
/// split at which both exist wins. A join longer than PATH_MAX is never asked about, nor anything
/// once the line has asked 4,096 times, so the time is linear in the line's length.
OptionLine parseOptionLine(const std::string& line, const FileExists& exists);

/// The switches of the part of a launcher's line that follows the drive B path, read in the
/// launcher's order; no word is taken for a path.
OptionLine parseSwitches(const std::string& switches);

/// The largest option file read: the launcher's line is short, but a foreign file's may be long.
inline constexpr std::size_t OptionFileLimit = 1u << 20;

/// The first line of an option file's bytes, without its line break.
std::string firstLine(const std::string& bytes);

} // namespace fern::bridge

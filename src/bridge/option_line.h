#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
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
    std::map<std::string, std::string> switches;  ///< "-rom" -> "2,5", "-msx1" -> ""; the last one counts
    std::vector<std::string> unknown;             ///< words that are no switch of the emulator

    /// The path at `place`, or nothing when the line names none there.
    const PathValue* at(PathValue::Place place) const;
    /// Whether the line holds the switch `name`.
    bool has(const std::string& name) const { return switches.count(name) != 0; }
};

/// Whether a path names an existing file; paths with blanks are rejoined by asking it.
using FileExists = std::function<bool(const std::string& path)>;

/// Splits `line` as the launcher writes it: the slot 1 path (a leading blank means slot 1 is
/// empty), the slot 2 path, then switches. A run of blanks is one separator. A path that holds
/// blanks is rejoined from the words up to the next switch: the longest join that names an
/// existing file, else all of those words; where two cartridge paths stand side by side the split
/// at which both exist wins. A join longer than PATH_MAX is never asked about, nor anything once
/// the line has asked 4,096 times, so the time is linear in the line's length.
OptionLine parseOptionLine(const std::string& line, const FileExists& exists);

/// The largest option file read: the launcher's line is short, but a foreign file's may be long.
inline constexpr std::size_t OptionFileLimit = 1u << 20;

/// The first line of an option file's bytes, without its line break.
std::string firstLine(const std::string& bytes);

} // namespace fern::bridge

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fern::library {

/// The file name without its game extension: "Game.rom" and "Game.ROM.gz" give "Game", "Game.zip"
/// gives "Game"; any other name is returned whole. Bytes in, bytes out.
std::string_view stemOf(std::string_view fileName);

/// A game's title, year and company as read from its file's name.
struct NamedGame {
    std::string title;
    std::string year;    ///< four characters as the name writes them ("1986", "198x"); empty when none
    std::string company; ///< empty when none, or "-" (unknown) in the name
};

/// Reads a name the way dump sets name files, "Title (Year)(Company)[flags]…", giving title, year and
/// company; a name that does not follow it gives the name without its extension as the title.
/// Names are bytes: Latin-1 or any other encoding passes through unchanged.
NamedGame readDumpSetName(std::string_view fileName);

/// One disk of a set of disks, told by its name.
struct SetDisk {
    std::string setName; ///< the name without extension and without the disk's mark
    int disk = 0;        ///< 1 for the first disk ("Disk 1", "Disk A")
};

/// The set and disk number that a disk's name marks, "Name (Disk 1 of 3)", "Name - Disk 2" or
/// "Name [Disk A]"; nothing for a name without such a mark.
std::optional<SetDisk> diskOfSet(std::string_view fileName);

} // namespace fern::library

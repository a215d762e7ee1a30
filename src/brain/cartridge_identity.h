#pragma once

// Knowing a cartridge by its contents: what openMSX's software database says of a ROM file, put
// into the six mapper types of the cartridge slots.

#include "platform/software_database.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fern {

/// What a cartridge needs of the six mapper types.
struct MapperNeed {
    enum class Kind { Item, NoMapper, NoEquivalent };
    Kind kind = Kind::NoMapper;
    /// With Item: the index of the type among Form1Controls::mapperTypes().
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

} // namespace fern

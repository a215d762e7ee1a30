#pragma once

// A cartridge's mapper type told from its code, for cartridges the software database does not know.

#include "options/option_table.h"

#include <optional>
#include <string_view>

namespace fern {

/// The mapper type that the switch stores in `rom` speak for, among Konami without SCC, Konami
/// with SCC, ASCII 8 KB and ASCII 16 KB; nothing for a ROM of 32 KB or less or one without a
/// store to a switch address.
///
/// A mapper game selects a bank by storing its number at the mapper's switch address, mostly with
/// `LD (nnnn),A` (bytes 32 nn nn). Every such store counts once for each of the four types that
/// switches at that address: 6000h (Konami, ASCII 8 KB, ASCII 16 KB), 8000h and A000h (Konami),
/// 5000h, 9000h and B000h (Konami SCC), 7000h (Konami SCC, ASCII 8 KB, ASCII 16 KB), 6800h and
/// 7800h (ASCII 8 KB), 77FFh (ASCII 16 KB). The type with the most counts wins; a tie goes to the
/// type with the fewest switched banks (ASCII 16 KB, then Konami, then ASCII 8 KB, then Konami
/// SCC), since a game of a type with more banks to switch would have shown a store only it has.
std::optional<mapper::Item> guessMapper(std::string_view rom);

/// The mapper type of a mapper list's item as openMSX and its software database name it
/// ("KonamiSCC", "ASCII8" …).
std::string_view openMsxMapperName(mapper::Item item);

} // namespace fern

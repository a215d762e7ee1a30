/*
 * Guesses a cartridge's mapper type from the stores its code makes to bank-switch addresses, and
 * gives openMSX's name for a mapper item. guessMapper scans the ROM once, tallies the stores per
 * entry of Addresses, then adds each address's tally to every candidate whose bit is set in that
 * entry's mask. The Candidate enum's order must match Candidates, because the winning index picks
 * the result there and the earlier index wins a tie.
 */
#include "library/mapper_guess.h"

#include "options/switches.h"

#include <array>
#include <cstdint>

namespace fern {

namespace {

// The four types in the order that breaks a tie.
constexpr std::array<mapper::Item, 4> Candidates{mapper::Ascii16kB, mapper::Konami, mapper::Ascii8kB,
                                                 mapper::KonamiScc};
// Each value is a bit position for of() and also an index into Candidates and into guessMapper's
// weights, so all three must keep one order.
enum Candidate : unsigned { Ascii16, Konami, Ascii8, Scc };
constexpr unsigned of(Candidate type) { return 1u << type; }

struct SwitchAddress {
    std::uint16_t address;
    unsigned types; ///< the candidates that switch a bank there
};
constexpr SwitchAddress Addresses[] = {
    {0x5000, of(Scc)},    {0x6000, of(Ascii16) | of(Konami) | of(Ascii8)}, {0x6800, of(Ascii8)},
    {0x7000, of(Ascii16) | of(Ascii8) | of(Scc)},  {0x77FF, of(Ascii16)},  {0x7800, of(Ascii8)},
    {0x8000, of(Konami)}, {0x9000, of(Scc)}, {0xA000, of(Konami)}, {0xB000, of(Scc)},
};

} // namespace

std::optional<mapper::Item> guessMapper(std::string_view rom)
{
    if (rom.size() <= switches::LargestPlainRom)
        return std::nullopt;
    // The stores are counted per address first, the weighing done once.
    std::array<std::uint32_t, std::size(Addresses)> stores{};
    const auto* const bytes = reinterpret_cast<const unsigned char*>(rom.data());
    // at + 2 < size keeps both operand bytes inside the ROM; overlapping matches are each counted.
    for (std::size_t at = 0; at + 2 < rom.size(); ++at) {
        // Every switch address has its high byte at 50h or above: most candidates end here.
        if (bytes[at] != 0x32 || bytes[at + 2] < 0x50)
            continue;
        // The operand is little-endian: bytes 32 00 60 give 6000h, which counts once each for
        // ASCII 16 KB, Konami and ASCII 8 KB.
        const auto address = static_cast<std::uint16_t>(bytes[at + 2] << 8 | bytes[at + 1]);
        for (std::size_t i = 0; i < std::size(Addresses); ++i)
            if (Addresses[i].address == address)
                ++stores[i];
    }
    std::array<std::uint64_t, 4> weight{};
    for (std::size_t i = 0; i < std::size(Addresses); ++i)
        for (std::size_t type = 0; type < weight.size(); ++type)
            if (Addresses[i].types & (1u << type))
                weight[type] += stores[i];
    std::size_t best = 0;
    // Only a strictly greater weight replaces best, so on equal weights the lower index wins.
    for (std::size_t type = 1; type < weight.size(); ++type)
        if (weight[type] > weight[best])
            best = type;
    if (weight[best] == 0)
        return std::nullopt;
    return Candidates[best];
}

std::string_view openMsxMapperName(mapper::Item item)
{
    switch (item) {
    case mapper::Generic8kB:
        return "8kB";
    case mapper::Generic16kB:
        return "16kB";
    case mapper::KonamiScc:
        return "KonamiSCC";
    case mapper::Konami:
        return "Konami";
    case mapper::Ascii8kB:
        return "ASCII8";
    case mapper::Ascii16kB:
        return "ASCII16";
    }
    // An item without a case here gets an empty name.
    return {};
}

} // namespace fern

#include "media/mapper_guess.h"

#include "msx/switches.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace fern {

namespace {

// The four types in the order that breaks a tie.
constexpr std::array<mapper::Item, 4> Candidates{mapper::Ascii16kB, mapper::Konami, mapper::Ascii8kB,
                                                 mapper::KonamiScc};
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
    // The stores are counted per address first: a look-up per 32h byte, the weighing once.
    std::array<std::uint32_t, std::size(Addresses)> stores{};
    const char* const begin = rom.data();
    const char* const last = begin + rom.size() - 2; // a store needs its two address bytes
    for (const char* at = begin; at < last;) {
        const void* found = std::memchr(at, 0x32, static_cast<std::size_t>(last - at));
        if (!found)
            break;
        at = static_cast<const char*>(found);
        const auto address = static_cast<std::uint16_t>(static_cast<unsigned char>(at[1]) |
                                                        static_cast<unsigned char>(at[2]) << 8);
        for (std::size_t i = 0; i < std::size(Addresses); ++i)
            if (Addresses[i].address == address)
                ++stores[i];
        ++at;
    }
    std::array<std::uint64_t, 4> weight{};
    for (std::size_t i = 0; i < std::size(Addresses); ++i)
        for (std::size_t type = 0; type < weight.size(); ++type)
            if (Addresses[i].types & (1u << type))
                weight[type] += stores[i];
    std::size_t best = 0;
    for (std::size_t type = 1; type < weight.size(); ++type)
        if (weight[type] > weight[best])
            best = type;
    if (weight[best] == 0)
        return std::nullopt;
    return Candidates[best];
}

} // namespace fern

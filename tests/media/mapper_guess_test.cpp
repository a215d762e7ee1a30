// The mapper type of an unknown cartridge, told from the switch stores in its bytes.

#include "library/mapper_guess.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace fern {
namespace {

// Sizes below are given in kilobytes and multiplied by this.
constexpr std::size_t KB = 1024;

// `size` bytes of filler with an `LD (address),A` at every 100th byte for each (address, count).
std::string rom(std::size_t size, const std::vector<std::pair<unsigned, int>>& stores)
{
    // Filler bytes of 0xFF, so nothing but the placed stores looks like a switch store.
    std::string bytes(size, '\xFF');
    // The first store is placed at offset 16 and each next one 100 bytes on. For example, 80
    // stores end before offset 8016, which fits in every rom size used here.
    std::size_t at = 16;
    for (const auto& [address, count] : stores)
        for (int i = 0; i < count; ++i, at += 100)
            bytes.replace(at, 3, {'\x32', static_cast<char>(address & 0xFF), static_cast<char>(address >> 8)});
    return bytes;
}

// Appends whole copies of the pattern, so the result can be longer than `size`: 128 KB is not a
// multiple of 3, and the loop stops at 131073 bytes.
std::string repeated(std::size_t size, std::string_view pattern)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += pattern;
    return bytes;
}

TEST(MapperGuess, TheSwitchStoresOfTheWholeFileNameTheType)
{
    // A guess is an index into the item list of the slot-one option row, so the expected values
    // below are the exact items, trailing blanks included.
    const auto& items = rowOf(optionTable(), "slota").items;
    struct Case {
        const char* name;
        std::string bytes;
        const char* guess; // an item of the slot's list, or "no guess"
    };
    // When store kinds are mixed, the counts decide. Four Konami stores outweigh three Konami SCC
    // stores, and six ASCII 8 KB stores outweigh four Konami SCC stores. A file made only of
    // stores to 6000h, which several types share, is resolved to ASCII 16 KB.
    const Case cases[] = {
        {"Konami", rom(128 * KB, {{0x6000, 3}, {0x8000, 5}, {0xA000, 5}}), "Konami4 8kB"},
        {"Konami SCC", rom(128 * KB, {{0x5000, 2}, {0x7000, 4}, {0x9000, 4}, {0xB000, 4}}), "Konami5 8kB  "},
        {"ASCII 8 KB", rom(128 * KB, {{0x6000, 2}, {0x6800, 3}, {0x7000, 3}, {0x7800, 3}}), "ASCII 8kB     "},
        {"ASCII 16 KB", rom(128 * KB, {{0x6000, 4}, {0x77FF, 2}}), "ASCII 16kB"},
        {"ASCII 16 KB at 7000h", rom(128 * KB, {{0x6000, 4}, {0x7000, 4}}), "ASCII 16kB"},
        {"a plain 32 KB", rom(32 * KB, {{0x6800, 9}}), "no guess"},
        {"48 KB without switch code", rom(48 * KB, {{0x6001, 9}, {0xC000, 9}}), "no guess"},
        {"an empty file", "", "no guess"},
        {"a 4 MB ASCII 16 KB", rom(4096 * KB, {{0x6000, 40}, {0x77FF, 30}, {0x7000, 10}}), "ASCII 16kB"},
        {"nothing but 32 00 60: the tie", repeated(128 * KB, std::string_view("\x32\x00\x60", 3)), "ASCII 16kB"},
        {"Konami and Konami SCC stores mixed", rom(128 * KB, {{0x8000, 2}, {0xA000, 2}, {0x5000, 3}}),
         "Konami4 8kB"},
        {"ASCII 8 KB outweighing Konami SCC", rom(128 * KB, {{0x5000, 4}, {0x6800, 3}, {0x7800, 3}}),
         "ASCII 8kB     "},
    };
    for (const Case& c : cases) {
        const auto guess = guessMapper(c.bytes);
        // An empty optional means no guess, which is compared as the text "no guess".
        EXPECT_EQ(guess ? items.at(static_cast<std::size_t>(*guess)) : "no guess", c.guess) << c.name;
    }
}

} // namespace
} // namespace fern

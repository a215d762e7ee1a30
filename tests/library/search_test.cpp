// Search as one types: title, company and file name, letter case and accents ignored.

#include "library/search.h"

#include <gtest/gtest.h>

#include <vector>

namespace fern::library {
namespace {

TEST(Search, EveryWordOfTheQueryIsFoundInTitleCompanyOrFileNameWhateverItsCaseAndAccents)
{
    SearchIndex index;
    // filter() returns positions in the order of add(), given here in the trailing comments.
    index.add("Knightmare", "Konami", "Knightmare (1986)(Konami).rom");            // 0
    index.add("Caf\xC3\xA9 Racer", "Zem\xC3\xADna", "cafe.rom");                   // 1: UTF-8
    // The same accented letter as in entry 1, but in Latin-1 bytes, which must still match the
    // UTF-8 query "José".
    index.add("Jos\xE9 Adventure", "Sp\xE9" "cial", "Jos\xE9 (1988)(Sp\xE9" "cial).dsk"); // 2: Latin-1
    index.add("Metal Gear", "Konami", "mg1.rom");                                   // 3
    // ß must match "ss", and a fullwidth A must match a plain "a".
    index.add("Stra\xC3\x9F" "e", "", "\xEF\xBC\xA1" "BC.rom");                    // 4: ß, fullwidth A
    struct Case {
        const char* query;
        std::vector<std::uint32_t> found;
    };
    for (const auto& c : {
             // An empty or blank query finds everything. Every word must appear somewhere, in any
             // order. A word is not found across two fields joined, as "knightmarekonami" shows.
             Case{"", {0, 1, 2, 3, 4}},
             Case{"   ", {0, 1, 2, 3, 4}},
             Case{"KONAMI", {0, 3}},
             Case{"konami gear", {3}},
             Case{"gear konami", {3}},
             Case{"cafe", {1}},
             Case{"CAF\xC3\x89", {1}},
             Case{"zemina", {1}},
             Case{"jose", {2}},
             Case{"Jos\xC3\xA9 special", {2}},
             Case{"1986", {0}},
             Case{".DSK", {2}},
             Case{"strasse", {4}},
             Case{"abc", {4}},
             Case{"knightmarekonami", {}},
             Case{"racerzemina", {}},
             Case{"nemesis", {}},
         }) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(index.filter(c.query), c.found);
    }
}

} // namespace
} // namespace fern::library

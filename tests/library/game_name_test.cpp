// A game's title, year and company read from its file's name, and the disks of one set.

#include "library/game_name.h"

#include <gtest/gtest.h>

namespace fern::library {
namespace {

// Each case below is read in turn; a failing expectation names its case through the trace, and the
// loop goes on to the next case.
TEST(GameName, DumpSetNamesGiveTitleYearAndCompanyOtherNamesTheirStem)
{
    // One file name and the title, year and company expected from it; an empty year or company
    // means none is read.
    struct Case {
        const char *name, *title, *year, *company;
    };
    // Traced from the cases: "(1986-05-21)" gives the year "1986", and "(19xx)" keeps its unknown
    // digits while "(-)" gives no company. A name that lacks the year or the company bracket, or
    // has nothing before them, keeps its whole stem as its title. ".rom", ".ROM", ".mx1", ".zip"
    // and ".DSK.gz" are taken off, but "notes.txt" keeps ".txt". Bytes above 0x7F pass through
    // unchanged.
    for (const auto& c : {
             Case{"Knightmare (1986)(Konami).rom", "Knightmare", "1986", "Konami"},
             Case{"Metal Gear 2 - Solid Snake (1990)(Konami)[a].rom", "Metal Gear 2 - Solid Snake", "1990", "Konami"},
             Case{"Aleste (1988)(Compile)(Disk 1 of 2)[cr Hi-Tech].DSK.gz", "Aleste", "1988", "Compile"},
             Case{"Zanac (19xx)(-).zip", "Zanac", "19xx", ""},
             Case{"Valis (1986-05-21)(Telenet)", "Valis", "1986", "Telenet"},
             Case{"Hydlide (Eng) (1985)(T&E Soft).mx1", "Hydlide (Eng)", "1985", "T&E Soft"},
             Case{"Caf\xE9 Jos\xE9 (1987)(Zem\xEDna).rom", "Caf\xE9 Jos\xE9", "1987", "Zem\xEDna"},
             Case{"Nemesis.ROM", "Nemesis", "", ""},
             Case{"Penguin Adventure (Konami).rom", "Penguin Adventure (Konami)", "", ""},
             Case{"Road Fighter (1985).rom", "Road Fighter (1985)", "", ""},
             Case{"Caf\xE9.rom", "Caf\xE9", "", ""},
             Case{"(1986)(Konami).rom", "(1986)(Konami)", "", ""},
             Case{"notes.txt", "notes.txt", "", ""},
         }) {
        // Without the trace, a failure inside the loop would not say which name it came from.
        SCOPED_TRACE(c.name);
        const auto named = readDumpSetName(c.name);
        EXPECT_EQ(named.title, c.title);
        EXPECT_EQ(named.year, c.year);
        EXPECT_EQ(named.company, c.company);
    }
}

TEST(GameName, TheMarksOfASetsDisksGiveItsNameAndTheDisk)
{
    struct Case {
        const char* name;
        const char* set; // nullptr: no disk of a set
        int disk;
    };
    // "(Disk 2 of 2)" is cut from the set name, while a following "[a]" stays and ".DSK.gz" goes.
    // A lettered disk counts from A as 1, so "[Disk C]" is disk 3. A disk numbered 0, or a title
    // that merely begins with "Disk", gives no set.
    for (const auto& c : {
             Case{"Aleste (1988)(Compile)(Disk 1 of 2).dsk", "Aleste (1988)(Compile)", 1},
             Case{"Aleste (1988)(Compile)(Disk 2 of 2)[a].DSK.gz", "Aleste (1988)(Compile)[a]", 2},
             Case{"Snatcher - Disk 3.dsk", "Snatcher", 3},
             Case{"Snatcher - disk 12.di1", "Snatcher", 12},
             Case{"Xak [Disk A].dsk", "Xak", 1},
             Case{"Xak [Disk C].zip", "Xak", 3},
             Case{"Disk Station 5.dsk", nullptr, 0},
             Case{"Snatcher - Disk 0.dsk", nullptr, 0},
             Case{"Solid Snake.rom", nullptr, 0},
         }) {
        SCOPED_TRACE(c.name);
        const auto disk = diskOfSet(c.name);
        // ASSERT ends the whole test at the first case whose presence is wrong, so the later
        // checks never compare fields of a missing disk.
        ASSERT_EQ(disk.has_value(), c.set != nullptr);
        if (disk) {
            EXPECT_EQ(disk->setName, c.set);
            EXPECT_EQ(disk->disk, c.disk);
        }
    }
}

} // namespace
} // namespace fern::library

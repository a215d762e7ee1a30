// What counts as a game: a file judged by its name and bytes as openMSX would load it.

#include "library/game_file.h"

#include "archives.h"

#include <gtest/gtest.h>

#include <string>

namespace fern::library {
namespace {

using test::gzipped;
using test::zip;

TEST(GameFile, NameAndBytesTellGamesUnreadableFilesAndTheRest)
{
    using V = GameFile::Verdict;
    using K = GameKind;
    // Payloads of 16 KiB and 720 KiB of one repeated byte. The rows expect the unpacked payload to
    // equal these exactly, so a gzip or zip round trip must give back every byte.
    const std::string rom(16 * 1024, '\x41');
    const std::string disk(720 * 1024, '\xE5');
    // One byte past kMaxEntryBytes, the smallest size the limit must refuse; it is both gzipped
    // and zipped below, so both unpacking paths are held to the same bound.
    const std::string bomb(kMaxEntryBytes + 1, '\0');
    // One row: the file's name and bytes, then what examineGameFile must report. Kind, entry,
    // payload and savesLost are compared only when the verdict is Game.
    struct Case {
        std::string name, bytes;
        V verdict;
        K kind;
        std::string entry, payload, reason;
        bool savesLost;
    };
    // Extensions match in any letter case, but only as the last suffix after a non-empty stem, so
    // notes.rom.txt and .rom are no games. A .gz is judged by the name under it, and a zip only by
    // its first entry, which is why second.zip is unreadable though it holds Game.rom.
    const Case cases[] = {
        {"Knightmare.rom", rom, V::Game, K::Cartridge, "", rom, "", false},
        {"A.MX1", rom, V::Game, K::Cartridge, "", rom, "", false},
        {"b.Mx2", rom, V::Game, K::Cartridge, "", rom, "", false},
        {"c.RI", rom, V::Game, K::Cartridge, "", rom, "", false},
        {"d.DSK", disk, V::Game, K::Disk, "", disk, "", false},
        {"e.di1", disk, V::Game, K::Disk, "", disk, "", false},
        {"f.Di2", disk, V::Game, K::Disk, "", disk, "", false},
        {"g.xsa", disk, V::Game, K::Disk, "", disk, "", false},
        {"h.DMK", disk, V::Game, K::Disk, "", disk, "", false},
        {"readme.txt", rom, V::NotAGame, K::Cartridge, "", "", "", false},
        {".rom", rom, V::NotAGame, K::Cartridge, "", "", "", false},
        {"notes.rom.txt", rom, V::NotAGame, K::Cartridge, "", "", "", false},
        {"empty.rom", "", V::Unreadable, K::Cartridge, "", "", "the file is empty", false},
        {"Game.ROM.GZ", gzipped(rom), V::Game, K::Cartridge, "", rom, "", false},
        {"Game.dsk.gz", gzipped(disk), V::Game, K::Disk, "", disk, "", false},
        {"plain.txt.gz", gzipped(rom), V::NotAGame, K::Cartridge, "", "", "", false},
        {"fake.rom.gz", rom, V::Unreadable, K::Cartridge, "", "", "not a gzip file", false},
        {"bomb.rom.gz", gzipped(bomb), V::Unreadable, K::Cartridge, "", "",
         "unpacked it is over 8 MB", false},
        {"Game.ZIP", zip({{"Game.rom", rom}, {"readme.txt", "hi"}}), V::Game, K::Cartridge, "Game.rom", rom, "", false},
        {"Disk.zip", zip({{"Disk.DSK", disk}}), V::Game, K::Disk, "Disk.DSK", disk, "", true},
        {"second.zip", zip({{"readme.txt", "hi"}, {"Game.rom", rom}}), V::Unreadable, K::Cartridge, "", "",
         "its first entry \"readme.txt\" is no cartridge or disk", false},
        {"stored.zip", zip({{"Game.rom", rom}}, false), V::Unreadable, K::Cartridge, "", "",
         "its first entry \"Game.rom\" is not deflate-compressed, which openMSX refuses", false},
        {"bomb.zip", zip({{"Bomb.rom", bomb}}), V::Unreadable, K::Cartridge, "", "",
         "its first entry \"Bomb.rom\" is over 8 MB", false},
        {"nested.zip", zip({{"Game.rom.gz", gzipped(rom)}}), V::Unreadable,
         K::Cartridge, "", "", "its first entry \"Game.rom.gz\" is no cartridge or disk", false},
        {"empty.zip", zip({}), V::Unreadable, K::Cartridge, "", "", "the zip archive is empty", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = examineGameFile(c.name, c.bytes);
        EXPECT_EQ(file.verdict, c.verdict);
        EXPECT_EQ(file.reason, c.reason);
        if (c.verdict != V::Game)
            continue;
        EXPECT_EQ(file.kind, c.kind);
        EXPECT_EQ(file.entryName, c.entry);
        // EXPECT_TRUE reports only the expression on failure, which keeps the 720 KiB payloads out
        // of the test log.
        EXPECT_TRUE(file.payload == c.payload);
        // Only the zipped disk expects savesLost; the zipped cartridge and every unzipped file
        // expect it false.
        EXPECT_EQ(file.savesLost, c.savesLost);
    }
    // Bytes that are no archive at all give libarchive's own reason after ours.
    const auto junk = examineGameFile("junk.zip", "PK not really");
    EXPECT_EQ(junk.verdict, V::Unreadable);
    // The wording is not pinned; the test only checks that some reason is given.
    EXPECT_FALSE(junk.reason.empty());
}

} // namespace
} // namespace fern::library

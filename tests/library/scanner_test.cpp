// The library's scan of a real folder: games found and hashed, everything else unreadable with a reason.

#include "library/scanner.h"

#include "archives.h"
#include "platform/native/file_hash.h"
#include "platform/native/library_scan.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace fern::library {
namespace {

// One folder holds games in three forms, links, a loop, a FIFO, an empty file and a text file. A
// second folder does not exist.
TEST(LibraryScan, FindsGamesThroughLinksOnceAndNamesWhatItCannotRead)
{
    const auto root = fern::test::scratchFolder("library-scan");
    // Every game below holds the bytes "abc", either as they are, gzipped, or inside a zip. Each
    // must report the SHA1 of those bytes after unpacking.
    const std::string abcSha1 = "a9993e364706816aba3e25717850c26c9cd0d89d";
    fern::test::writeFile(root / "Knightmare (1986)(Konami).rom", "abc");
    // \xE9 on its own is not valid UTF-8, so the scan must handle a name that is not UTF-8.
    fern::test::writeFile(root / "sub" / "Caf\xE9.ROM.gz", test::gzipped("abc"));
    fern::test::writeFile(root / "sub" / "Disk.zip", test::zip({{"Disk.dsk", "abc"}}));
    fern::test::writeFile(root / "empty.rom", "");
    fern::test::writeFile(root / "readme.txt", "abc");
    ASSERT_EQ(::mkfifo((root / "pipe.rom").c_str(), 0644), 0);
    // The link points back to the root, so following it naively would find every game again
    // without end.
    std::filesystem::create_symlink("..", root / "sub" / "loop");
    // A link to a game is listed as a game at its own path.
    std::filesystem::create_symlink("Knightmare (1986)(Konami).rom", root / "linked.rom");
    // The link points at nothing, so it is reported as unreadable instead of found.
    std::filesystem::create_symlink("nowhere", root / "gone.dsk");

    // The hash callback gives the SHA1 of the bytes it is passed.
    const auto result = scanFolders({root.native(), (root / "missing").native()},
                                    [](std::string_view bytes) { return hashBytes(bytes, QCryptographicHash::Sha1); },
                                    2);

    struct Game {
        const char* path;
        GameKind kind;
        const char* entry;
        bool savesLost;
    };
    // Results come sorted by path. readme.txt appears nowhere: it is neither a game nor
    // unreadable.
    const Game games[] = {{"/Knightmare (1986)(Konami).rom", GameKind::Cartridge, "", false},
                          {"/linked.rom", GameKind::Cartridge, "", false},
                          {"/sub/Caf\xE9.ROM.gz", GameKind::Cartridge, "", false},
                          {"/sub/Disk.zip", GameKind::Disk, "Disk.dsk", true}};
    ASSERT_EQ(result.games.size(), std::size(games));
    for (std::size_t i = 0; i < std::size(games); ++i) {
        SCOPED_TRACE(games[i].path);
        const auto& game = result.games[i];
        EXPECT_EQ(game.path, root.native() + games[i].path);
        EXPECT_EQ(game.kind, games[i].kind);
        EXPECT_EQ(game.entryName, games[i].entry);
        EXPECT_EQ(game.savesLost, games[i].savesLost);
        EXPECT_EQ(game.sha1, abcSha1);
        // The size is that of the file on disk, so the gzipped and zipped ones differ from the 3
        // unpacked bytes.
        EXPECT_EQ(game.size, std::filesystem::file_size(game.path));
        EXPECT_GT(game.modified, 0);
    }
    struct Unreadable {
        const char *path, *reason;
    };
    // Also sorted by path. The missing folder is reported like any unreadable file.
    const Unreadable unreadable[] = {{"/empty.rom", "the file is empty"},
                                     {"/gone.dsk", "No such file or directory"},
                                     {"/missing", "No such file or directory"},
                                     {"/pipe.rom", "a FIFO, not a regular file"}};
    ASSERT_EQ(result.unreadable.size(), std::size(unreadable));
    for (std::size_t i = 0; i < std::size(unreadable); ++i) {
        EXPECT_EQ(result.unreadable[i].path, root.native() + unreadable[i].path);
        EXPECT_EQ(result.unreadable[i].reason, unreadable[i].reason);
    }
    std::filesystem::remove_all(root);
}

// The first scan is given the games folder. The second is given no folders and must still find it
// in library.db.
TEST(LibraryScan, TheWindowsScanAddsItsFoldersAndHashesWhatOpenMsxLoadsWithSha1)
{
    const auto root = fern::test::scratchFolder("library-window-scan");
    fern::test::writeFile(root / "games" / "Knightmare (1986)(Konami).zip", test::zip({{"Knightmare.rom", "abc"}}));
    const std::string file = (root / "library.db").native();
    std::atomic<bool> cancel{false};
    const auto first = scanLibrary(file, {(root / "games").native()}, nullptr, {}, {}, cancel);
    const auto again = scanLibrary(file, {}, nullptr, {}, {}, cancel);
    for (const auto* result : {&first, &again}) {
        ASSERT_EQ(result->folders.size(), 1u);
        ASSERT_EQ(result->games.size(), 1u);
        EXPECT_EQ(result->games[0].sha1, "a9993e364706816aba3e25717850c26c9cd0d89d");
        // The title is the file name without its extension and its parenthesised parts.
        EXPECT_EQ(result->games[0].title, "Knightmare");
        EXPECT_EQ(result->problem, "");
    }
    // The second scan keeps the game's row instead of adding a new one.
    EXPECT_EQ(again.games[0].id, first.games[0].id);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace fern::library

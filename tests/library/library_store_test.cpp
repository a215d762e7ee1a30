// The library's file: what a rescan reads again, moved and vanished files and folders, identity,
// sets and copies, and a damaged, unwritable or killed library file.

#include "library/library_store.h"

#include "archives.h"
#include "fakes.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <atomic>
#include <set>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fern::library {
namespace {

namespace fs = std::filesystem;

/// A stand-in for SHA1 that counts how many files were hashed, that is read.
struct CountingHash {
    // Atomic because a rescan may hash on several threads, as the cancelled scan below allows.
    std::atomic<int> reads{0};
    // The returned lambda captures this, so the CountingHash must outlive every scan that uses it.
    Sha1 function()
    {
        return [this](std::string_view bytes) {
            ++reads;
            return std::to_string(std::hash<std::string_view>{}(bytes));
        };
    }
    // Gives the same text as function() without counting, for keying the fake database and for
    // hashing where reads must not change.
    static std::string of(std::string_view bytes) { return std::to_string(std::hash<std::string_view>{}(bytes)); }
};

class LibraryFile : public ::testing::Test {
protected:
    fs::path root = fern::test::scratchFolder("library-store");
    fs::path games = root / "games";
    std::string file = (root / "library.db").native();
    CountingHash hash;
    std::atomic<bool> cancel{false};

    // Some tests change root's mode, so the owner's rights are given back before removal. The
    // error_code overloads keep a failed cleanup from throwing.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    /// Rescans and answers how many files were read.
    int rescan(LibraryStore& store, SoftwareDatabase* database = nullptr, const BrainByMediumName& brain = {})
    {
        // Reset first so that the count covers this scan only; the hash runs once per file read,
        // so the total is the number of files read.
        hash.reads = 0;
        store.rescan(hash.function(), database, brain, {}, cancel);
        return hash.reads;
    }
    // Maps each stored path to its row id, so a test can see which rows survived a change and
    // which are new.
    static std::map<std::string, std::int64_t> idsByPath(const LibraryStore& store)
    {
        std::map<std::string, std::int64_t> ids;
        for (const auto& game : store.games())
            ids[game.path] = game.id;
        return ids;
    }
    // Sets both the access and modification times to the given second, following symlinks. This
    // changes a file's time without touching its size or bytes.
    static void setTime(const fs::path& path, long seconds)
    {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(LibraryFile, RescanReadsOnlyNewOrChangedFilesAndAMovedFileKeepsItsRow)
{
    fern::test::writeFile(games / "A.rom", "a");
    fern::test::writeFile(games / "B.dsk", "b");
    fern::test::writeFile(games / "sub" / "C.rom.gz", test::gzipped("c"));
    auto store = LibraryStore::open(file).store;
    // The folder is added with a trailing slash; the same folder without it is refused, so the two
    // spellings count as one folder.
    ASSERT_TRUE(store->addFolder(games.native() + "/"));
    EXPECT_FALSE(store->addFolder(games.native()));
    // All three files are read, including the gzipped one in a subfolder.
    ASSERT_EQ(rescan(*store), 3);
    const auto first = idsByPath(*store);
    // Looks up the id a name below games had after the first scan; at() throws if the name is not
    // there.
    const auto id = [&](const char* name) { return first.at((games / name).native()); };
    std::set<std::int64_t> firstIds;
    for (const auto& [path, rowId] : first)
        firstIds.insert(rowId);

    struct Step {
        const char* what;
        std::function<void()> change;
        int reads;
        std::map<std::string, std::int64_t> rows; // path below games → the id it had after the first scan, 0: new
    };
    // A new time at the same size makes the file be read again while its row is kept. A renamed,
    // moved file is read once and keeps its old id. A deleted file's row goes, and a new file gets
    // a new row.
    const Step steps[] = {
        {"nothing changed", [] {}, 0, {{"A.rom", id("A.rom")}, {"B.dsk", id("B.dsk")}, {"sub/C.rom.gz", id("sub/C.rom.gz")}}},
        {"a disk saved on: same size, new time", [&] { setTime(games / "B.dsk", 1000); }, 1,
         {{"A.rom", id("A.rom")}, {"B.dsk", id("B.dsk")}, {"sub/C.rom.gz", id("sub/C.rom.gz")}}},
        {"renamed and moved into another folder",
         [&] { fs::rename(games / "A.rom", games / "sub" / "A renamed.rom"); }, 1,
         {{"B.dsk", id("B.dsk")}, {"sub/A renamed.rom", id("A.rom")}, {"sub/C.rom.gz", id("sub/C.rom.gz")}}},
        {"one deleted, a new one", [&] {
             fs::remove(games / "B.dsk");
             fern::test::writeFile(games / "D.rom", "d");
         }, 1, {{"D.rom", 0}, {"sub/A renamed.rom", id("A.rom")}, {"sub/C.rom.gz", id("sub/C.rom.gz")}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(rescan(*store), step.reads);
        std::map<std::string, std::int64_t> expected;
        for (const auto& [path, oldId] : step.rows)
            expected[(games / path).native()] = oldId;
        auto rows = idsByPath(*store);
        // A new row's id cannot be known beforehand. So a row expected as 0 has its id zeroed only
        // when that id was not among the first scan's ids; a new row that reused an old id would
        // still fail.
        for (auto& [path, rowId] : rows)
            if (expected.contains(path) && expected[path] == 0 && !firstIds.contains(rowId))
                rowId = 0; // a new row, as expected
        EXPECT_EQ(rows, expected);
    }
    // Reopened: the same rows, nothing read again.
    store = LibraryStore::open(file).store;
    // Reopened from the file, nothing needs reading, so the sizes and times the rescan compares
    // were stored with the rows.
    EXPECT_EQ(rescan(*store), 0);
    EXPECT_EQ(store->games().size(), 3u);
    EXPECT_EQ(store->problem(), "");
}

TEST_F(LibraryFile, AFolderThatHasGoneKeepsItsGamesMissingUntilItIsRemoved)
{
    const fs::path other = root / "other";
    fern::test::writeFile(games / "A.rom", "a");
    fern::test::writeFile(games / "deeper" / "B.rom", "b");
    fern::test::writeFile(other / "C.rom", "c");
    auto store = LibraryStore::open(file).store;
    store->addFolder(games.native());
    store->addFolder(other.native());
    rescan(*store);
    const auto ids = idsByPath(*store);

    // Maps paths relative to root to their missing flag; folders are written with a trailing "/"
    // so they cannot clash with games.
    const auto missing = [&] {
        std::map<std::string, bool> result;
        for (const auto& game : store->games())
            result[fs::path(game.path).lexically_relative(root).native()] = game.missing;
        for (const auto& folder : store->folders())
            result[fs::path(folder.path).lexically_relative(root).native() + "/"] = folder.missing;
        return result;
    };
    // Gone, or an empty mount point left behind by a drive that is not there.
    for (const bool mountPoint : {false, true}) {
        // Either way, the outer folder and both of its games are marked missing but not dropped,
        // while the other folder stays present.
        SCOPED_TRACE(mountPoint);
        fs::rename(games, root / "unplugged");
        if (mountPoint)
            fs::create_directory(games);
        rescan(*store);
        EXPECT_EQ(missing(), (std::map<std::string, bool>{{"games/", true},
                                                           {"games/A.rom", true},
                                                           {"games/deeper/B.rom", true},
                                                           {"other/", false},
                                                           {"other/C.rom", false}}));
        // Puts the original folder back in place; the rescan then reads nothing and gives the same
        // ids, so the rows were kept and not made again.
        fs::remove_all(games);
        fs::rename(root / "unplugged", games);
        EXPECT_EQ(rescan(*store), 0);
        EXPECT_EQ(idsByPath(*store), ids);
        EXPECT_EQ(missing()["games/"], false);
        EXPECT_EQ(missing()["games/A.rom"], false);
    }

    // A folder inside a library folder, added later, keeps its games when the outer one goes.
    store->addFolder((games / "deeper").native());
    // Adding the inner folder reads nothing, since its files are already known.
    EXPECT_EQ(rescan(*store), 0);
    // Removing the outer folder keeps the inner one's game present with its old id, while A.rom
    // goes with the outer folder.
    store->removeFolder(games.native());
    EXPECT_EQ(missing(), (std::map<std::string, bool>{
                             {"games/deeper/", false}, {"games/deeper/B.rom", false}, {"other/", false}, {"other/C.rom", false}}));
    EXPECT_EQ(idsByPath(*store)[(games / "deeper" / "B.rom").native()], ids.at((games / "deeper" / "B.rom").native()));
    EXPECT_TRUE(store->unreadable().empty());
}

TEST_F(LibraryFile, IdentityComesFromTheDatabaseElseTheNameAndTheBrainSetsAreOneRowAndCopiesAreMarked)
{
    // 128 KB of Konami bank switches, which the database does not know.
    std::string konami(128 * 1024, '\xFF');
    // Stamps the same three bytes 40 times, at offsets 16, 116, up to 3916, into an image
    // otherwise filled with 0xFF.
    for (std::size_t at = 16; at < 4000; at += 100)
        konami.replace(at, 3, std::string("\x32\x00\x80", 3));
    const std::string known(64 * 1024, 'k');
    fern::test::writeFile(games / "Known.zip", test::zip({{"Known.rom", known}}));
    fern::test::writeFile(games / "Penguin Adventure (1986)(Konami)[a].rom", konami);
    fern::test::writeFile(games / "again" / "copy.rom", konami);
    fern::test::writeFile(games / "Small (1985)(-).rom", std::string(16 * 1024, 's'));
    fern::test::writeFile(games / "Quest (1988)(Co)(Disk 2 of 2).dsk", "q2");
    fern::test::writeFile(games / "Quest (1988)(Co)(Disk 1 of 2).dsk", "q1");
    fern::test::writeFile(games / "Saga - Disk B.zip", test::zip({{"Saga - Disk B.dsk", "s2"}}));
    fern::test::writeFile(games / "Saga - Disk A.dsk", "s1");
    fern::test::writeFile(games / "other" / "Saga - Disk C.dsk", "s3");
    // The fake database is keyed by the same hash text the scan produces, so Known.rom inside the
    // zip is found by its bytes.
    fern::test::FakeSoftware database;
    database.databaseState = SoftwareDatabase::State::Ready;
    database.dumps[CountingHash::of(known)] = {"Known Game", "Maker", "1984", "ASCII16"};
    // Answers only for the exact file name of the small cartridge.
    const BrainByMediumName brain = [](const std::string& name) -> std::optional<BrainEntry> {
        if (name == "Small (1985)(-).rom")
            return BrainEntry{"Small Game", "covers/small.png"};
        return std::nullopt;
    };
    auto store = LibraryStore::open(file).store;
    // Added first, so its game is stored first and the rows come back in path order all the same.
    store->addFolder((games / "other").native());
    store->addFolder(games.native());
    rescan(*store, &database, brain);

    struct Row {
        const char* file;
        const char *title, *company, *year, *mapper;
        bool inDatabase;
        const char *gameName, *cover;
        bool copy;
        std::vector<std::string> set;
    };
    // Expected rows in byte-wise path order, capitals before lower case, so "again/" and "other/"
    // come last. The database's identity beats the name. Penguin takes its title, company and year
    // from the name and its mapper from the bytes, and is marked a copy like copy.rom, which holds
    // the same bytes. Each set is one row at its first disk listing every disk, while Saga's disk
    // C lies in another folder and is its own row. The Brain adds the gameName and cover but
    // leaves the title alone.
    const Row rows[] = {
        {"Known.zip", "Known Game", "Maker", "1984", "ASCII16", true, "", "", false, {}},
        {"Penguin Adventure (1986)(Konami)[a].rom", "Penguin Adventure", "Konami", "1986", "Konami", false, "", "", true, {}},
        {"Quest (1988)(Co)(Disk 1 of 2).dsk", "Quest", "Co", "1988", "", false, "", "", false,
         {"Quest (1988)(Co)(Disk 1 of 2).dsk", "Quest (1988)(Co)(Disk 2 of 2).dsk"}},
        {"Saga - Disk A.dsk", "Saga", "", "", "", false, "", "", false, {"Saga - Disk A.dsk", "Saga - Disk B.zip"}},
        {"Small (1985)(-).rom", "Small", "", "1985", "", false, "Small Game", "covers/small.png", false, {}},
        {"copy.rom", "copy", "", "", "Konami", false, "", "", true, {}},
        {"Saga - Disk C.dsk", "Saga", "", "", "", false, "", "", false, {}},
    };
    const auto games = store->games();
    // ASSERT so that the loop below never indexes past the games there are.
    ASSERT_EQ(games.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const LibraryGame& game = games[i];
        SCOPED_TRACE(row.file);
        EXPECT_EQ(game.fileName, row.file);
        EXPECT_EQ(game.title, row.title);
        EXPECT_EQ(game.company, row.company);
        EXPECT_EQ(game.year, row.year);
        EXPECT_EQ(game.mapper, row.mapper);
        EXPECT_EQ(game.inSoftwareDatabase, row.inDatabase);
        EXPECT_EQ(game.gameName, row.gameName);
        EXPECT_EQ(game.cover, row.cover);
        EXPECT_EQ(game.copy, row.copy);
        std::vector<std::string> set;
        for (const auto& path : game.setPaths)
            set.push_back(fs::path(path).filename().native());
        EXPECT_EQ(set, row.set);
    }

    // Later scans follow the database and the Brain as they are then, reading nothing again.
    database.dumps[CountingHash::of(std::string(16 * 1024, 's'))] = {"Small Known", "Maker", "1985", "Normal"};
    struct Later {
        SoftwareDatabase* database;
        BrainByMediumName brain;
        const char *known, *small, *smallGameName;
    };
    // Without database or Brain, titles fall back to the names and the gameName is empty. With
    // both, the new database entry now names the small cartridge and the Brain's gameName returns.
    // Each rescan reads 0 files, so identity is worked out again from what was stored.
    for (const Later& later : {Later{nullptr, {}, "Known", "Small", ""},
                               Later{&database, brain, "Known Game", "Small Known", "Small Game"}}) {
        EXPECT_EQ(rescan(*store, later.database, later.brain), 0);
        std::map<std::string, std::pair<std::string, std::string>> titles;
        for (const auto& game : store->games())
            titles[game.fileName] = {game.title, game.gameName};
        EXPECT_EQ(titles["Known.zip"].first, later.known);
        EXPECT_EQ(titles["Small (1985)(-).rom"].first, later.small);
        EXPECT_EQ(titles["Small (1985)(-).rom"].second, later.smallGameName);
    }
}

TEST_F(LibraryFile, ADamagedFileIsMovedAsideAndANewOneBegun)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // Either 8192 bytes that are not a database at all, or a real library file whose third
    // 4096-byte page is overwritten.
    const Case cases[] = {
        {"not a database", [&] { fern::test::writeFile(file, std::string(8192, 'x')); }},
        {"a page overwritten", [&] {
             {
                 auto store = LibraryStore::open(file).store;
                 // 200 folders of over 200 characters each make the file span more than three
                 // pages, which the ASSERT checks before one is overwritten.
                 for (int i = 0; i < 200; ++i)
                     store->addFolder("/folder/" + std::to_string(i) + std::string(200, 'f'));
             }
             std::string bytes = fern::test::slurp(file);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 8192 to 12287, the third page.
             bytes.replace(2 * 4096, 4096, std::string(4096, '\x5A'));
             fern::test::writeFile(file, bytes);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty root.
        fs::remove_all(root);
        fs::create_directories(root);
        c.damage();
        const std::string damaged = fern::test::slurp(file);
        auto opened = LibraryStore::open(file);
        // The damaged bytes are kept unchanged beside the file, no problem is reported, and the
        // fresh store can be written and read back.
        EXPECT_EQ(opened.damagedMovedTo, file + ".damaged");
        EXPECT_EQ(fern::test::slurp(opened.damagedMovedTo), damaged);
        EXPECT_EQ(opened.problem, "");
        EXPECT_TRUE(opened.store->addFolder(games.native()));
        EXPECT_EQ(LibraryStore::open(file).store->folders().size(), 1u);
    }
}

/// Runs `body` in a child process as the user nobody; its exit status.
int asNobody(const std::function<int()>& body)
{
    constexpr uid_t Nobody = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        // Privileges are dropped only when running as root: groups first, then gid, then uid,
        // because after setuid the other two would be refused. Failure exits with 90, which
        // callers check; otherwise the body runs as the current user.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(90);
        // Stays 91 if body throws, because the catch swallows the exception; _exit leaves without
        // running the test framework's exit handlers in the child.
        int status = 91;
        try {
            status = body();
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives 100 plus the signal number, which keeps it apart from the
    // body's small codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(LibraryFile, AFileThatCannotBeWrittenKeepsTheLibraryInMemoryAndLosesNothing)
{
    fern::test::writeFile(games / "A.rom", "a");
    fern::test::writeFile(games / "B.rom", "b");
    struct Case {
        const char* what;
        std::function<void()> setUp; // as root
        std::function<void()> inChild; // as nobody, before the store opens
        bool toldAtOpen;               // else told when the scan could not write
        std::size_t gamesBefore;       // what the file held
        std::size_t gamesAfter;        // what the store holds after a scan
    };
    // Leaves a library file holding the two games.
    const auto withFolder = [&] {
        auto store = LibraryStore::open(file).store;
        store->addFolder(games.native());
        rescan(*store);
    };
    // Opens root to the given mode and lets everyone read the games folder.
    const auto everyoneMay = [&](mode_t rootMode) {
        ::chmod(root.c_str(), rootMode);
        ::chmod(games.c_str(), 0755);
    };
    // Read-only file owned by root: the problem is told at open and the file holds 2 games.
    // Unwritable root with no file: told at open, 0 held, yet the scan still gives 2 in memory.
    // File handed to nobody, with 300 more games: opening works, the scan grows the file past the
    // 64 KB limit, the problem is told only then, and 302 games stay in memory.
    const Case cases[] = {
        {"a read-only file", [&] { withFolder(); ::chmod(file.c_str(), 0644); everyoneMay(0777); }, {},
         true, 2, 2},
        {"a folder nobody may write", [&] { everyoneMay(0755); }, {}, true, 0, 2},
        {"a full disk in the middle of a scan",
         [&] {
             withFolder();
             ::chown(file.c_str(), 65534, 65534);
             everyoneMay(0777);
             for (int i = 0; i < 300; ++i)
                 fern::test::writeFile(games / "more" / (std::string(150, 'm') + std::to_string(i) + ".rom"),
                                       std::to_string(i));
         },
         [] {
             // A write past 64 KB fails as on a full disk.
             ::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{64 * 1024, 64 * 1024};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         false, 2, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(root.c_str(), 0755);
        fs::remove(file);
        fs::remove_all(games / "more");
        c.setUp();
        // Empty when no file exists.
        const std::string before = fern::test::slurp(file);
        const int status = asNobody([&] {
            if (c.inChild)
                c.inChild();
            auto opened = LibraryStore::open(file);
            auto& store = *opened.store;
            // Checked before addFolder and the rescan change what the store holds.
            const bool heldWhatItHad = store.games().size() == c.gamesBefore;
            store.addFolder(games.native());
            std::atomic<bool> never{false};
            store.rescan(CountingHash().function(), nullptr, {}, {}, never);
            const std::string told = "The library file " + file + " cannot be written (";
            const bool problemTold = opened.problem.starts_with(told) == c.toldAtOpen && store.problem().starts_with(told);
            const bool worked = store.folders().size() == 1 && store.games().size() == c.gamesAfter;
            // On failure, 1 plus a bit for each check that passed (1 held, 2 told, 4 worked), so
            // the status shows which checks failed and never reaches 90.
            return heldWhatItHad && problemTold && worked ? 0 : 1 + heldWhatItHad + 2 * problemTold + 4 * worked;
        });
        ASSERT_NE(status, 90) << "could not become nobody";
        EXPECT_EQ(status, 0);
        // The file keeps what it held.
        ::chmod(root.c_str(), 0755);
        // Reopened as root only when there was a file, to confirm the failed writes left the rows
        // it held.
        if (!before.empty()) {
            auto store = LibraryStore::open(file).store;
            EXPECT_EQ(store->games().size(), c.gamesBefore);
        }
    }
}

TEST_F(LibraryFile, GamesUnderAFolderThatCannotBeListedAreKeptMissing)
{
    fern::test::writeFile(games / "A.rom", "a");
    fern::test::writeFile(games / "closed" / "B.rom", "b");
    {
        auto store = LibraryStore::open(file).store;
        store->addFolder(games.native());
        rescan(*store);
    }
    // The file is handed to nobody and root opened to all, so that the child can write; the closed
    // folder's mode 0 keeps nobody from listing it.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(root.c_str(), 0777), 0);
    ASSERT_EQ(::chmod((games / "closed").c_str(), 0), 0);
    const int status = asNobody([&] {
        auto store = LibraryStore::open(file).store;
        std::atomic<bool> never{false};
        store->rescan(CountingHash().function(), nullptr, {}, {}, never);
        std::map<std::string, bool> missing;
        for (const auto& game : store->games())
            missing[game.fileName] = game.missing;
        // B.rom, under the folder that cannot be listed, is kept but marked missing, and this is
        // not reported as a problem.
        return store->problem().empty() && missing == std::map<std::string, bool>{{"A.rom", false}, {"B.rom", true}}
                   ? 0
                   : 1;
    });
    ::chmod((games / "closed").c_str(), 0755);
    ASSERT_NE(status, 90) << "could not become nobody";
    EXPECT_EQ(status, 0);
}

TEST_F(LibraryFile, AScanKilledOrCancelledMidwayGoesOnFromThereAtTheNextScan)
{
    // Enough files that stopping at the 400th read leaves the scan partway.
    constexpr int Files = 700;
    for (int i = 0; i < Files; ++i)
        fern::test::writeFile(games / ("Game " + std::to_string(i) + ".rom"), "game " + std::to_string(i));
    struct Case {
        const char* what;
        bool kill; // else cancelled
        std::size_t atLeast, below; // the rows kept
    };
    // Killed, the batches committed before stay; cancelled, every file read so far (a file in the
    // hands of each thread may still be read).
    const Case cases[] = {{"killed", true, 256, 400}, {"cancelled", false, 400, 464}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file and its "-wal" and "-shm" companions are removed, so each case starts with no
        // library.
        for (const char* end : {"", "-wal", "-shm"})
            fs::remove(file + end);
        // The folder is stored in the parent before the fork, so the child's store finds it in the
        // file.
        LibraryStore::open(file).store->addFolder(games.native());
        const pid_t child = ::fork();
        if (child == 0) {
            auto store = LibraryStore::open(file).store;
            std::atomic<int> reads{0};
            std::atomic<bool> cancelled{false};
            std::size_t told = 0;
            store->rescan([&](std::string_view bytes) {
                // At the 400th read the child either sends itself SIGKILL, with no chance to clean
                // up, or raises the flag rescan is given to cancel.
                if (++reads == 400) {
                    if (c.kill)
                        ::kill(::getpid(), SIGKILL);
                    cancelled = true;
                }
                return CountingHash::of(bytes);
            }, nullptr, {}, [&](ScanProgress progress) { told = progress.done; }, cancelled);
            // The progress told is what was kept.
            ::_exit(told == store->games().size() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.kill)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        // A library left by a killed scan must open without being moved aside as damaged.
        auto opened = LibraryStore::open(file);
        EXPECT_EQ(opened.damagedMovedTo, "");
        const auto kept = opened.store->games().size();
        EXPECT_GE(kept, c.atLeast);
        EXPECT_LT(kept, c.below);
        // The next scan reads exactly the files not kept and ends with all 700.
        EXPECT_EQ(rescan(*opened.store), Files - static_cast<int>(kept));
        EXPECT_EQ(opened.store->games().size(), static_cast<std::size_t>(Files));
    }
}

TEST_F(LibraryFile, TwoLaunchersScanOneFileAtOnce)
{
    for (int i = 0; i < 600; ++i)
        fern::test::writeFile(games / ("Game " + std::to_string(i) + ".rom"), "game " + std::to_string(i));
    // Two stores open on one file; the second sees the folder the first adds, so both follow the
    // file.
    auto first = LibraryStore::open(file).store;
    auto second = LibraryStore::open(file).store;
    first->addFolder(games.native());
    EXPECT_EQ(second->folders().size(), 1u);
    std::atomic<bool> never{false};
    // The second store scans on another thread while the first scans here; both finish without a
    // problem and agree on every id.
    std::jthread other([&] { second->rescan(CountingHash().function(), nullptr, {}, {}, never); });
    first->rescan(CountingHash().function(), nullptr, {}, {}, never);
    other.join();
    EXPECT_EQ(first->problem(), "");
    EXPECT_EQ(second->problem(), "");
    EXPECT_EQ(first->games().size(), 600u);
    EXPECT_EQ(idsByPath(*first), idsByPath(*second));
}

// At a launcher's first start its library and its play history make the new file at once.
TEST_F(LibraryFile, TwoOpeningsMakeANewFileAtOnce)
{
    // Each round uses a new file name and repeats the race 40 times to make a clash likely.
    for (int round = 0; round < 40; ++round) {
        const std::string fresh = file + std::to_string(round);
        std::atomic<int> ready{0};
        const auto open = [&] {
            ++ready;
            // Both threads spin until each has arrived, so that their opens start as close
            // together as possible.
            while (ready < 2) {
            }
            return LibraryStore::open(fresh).problem;
        };
        std::string other;
        std::thread second([&] { other = open(); });
        const std::string first = open();
        second.join();
        ASSERT_EQ(first, "") << "round " << round;
        ASSERT_EQ(other, "") << "round " << round;
    }
}

} // namespace
} // namespace fern::library

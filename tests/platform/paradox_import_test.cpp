// The import of an old Paradox game table, on tables our own fixture writer makes with pxlib.

#include "platform/native/paradox_import.h"

#include "brain/sqlite_game_table.h"
#include "core/error.h"
#include "paradox_writer.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fern {
namespace {

namespace fs = std::filesystem;
using tools::ParadoxTable;
using Text = std::optional<std::string>;

class ParadoxTableImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::scratchFolder("paradox");
        path = (dir / "gamedata.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    /// The names in the folder, sorted.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The imported table's field of the record with `key`.
    Text field(const std::string& key, Field which)
    {
        SqliteGameTable table;
        table.open(path);
        EXPECT_TRUE(table.locate(key)) << key;
        return table.field(which);
    }
    std::string failure(OldTableImport& import)
    {
        try {
            import.importParadox(path);
        } catch (const Error& error) {
            return error.what();
        }
        return "no failure";
    }

    fs::path dir;
    std::string path;
};

TEST_F(ParadoxTableImport, ImportsEveryLiveRecordDecodedFromItsCodePageAndKeepsTheOldFiles)
{
    const std::string key50 = std::string(45, 'k') + "\xC3\xA9.rom"; // 50 characters, 51 bytes
    const std::string accents = "Stra\xC3\x9F" "e \xC3\xBC" "ber Caf\xC3\xA9";  // Straße über Café
    struct Case { bool keyed; int codePage; };
    for (const Case c : {Case{true, 1252}, Case{false, 1252}, Case{true, 437}, Case{false, 437}}) {
        ParadoxTable old;
        old.keyed = c.keyed;
        old.codePage = c.codePage;
        old.records = {{"Rom", accents, key50, "Konami5 8kB  ", "512", "256", "MSX2+", "Yes", "FM-PAC OFF",
                        "knight.bmp", "12"},
                       {"Disk", "Gone", "gone.dsk"},
                       {"", "", "empty.rom", "", "", "", "", "", "", "", ""}};
        old.deleted = {1};
        tools::writeParadoxTable(path, old);
        const std::string oldBytes = test::slurp(path);

        ParadoxImport import(PARADOX_READER);
        const auto imported = import.importParadox(path);
        ASSERT_TRUE(imported) << c.codePage;
        EXPECT_EQ(imported->games, 2);
        EXPECT_EQ(imported->folder, dir.string() + "/");
        const std::vector<std::string> kept = c.keyed ? std::vector<std::string>{"paradox-gamedata.db", "paradox-gamedata.PX"}
                                                      : std::vector<std::string>{"paradox-gamedata.db"};
        EXPECT_EQ(imported->keptFiles, kept);
        std::vector<std::string> files = kept;
        files.push_back("gamedata.db");
        std::sort(files.begin(), files.end());
        EXPECT_EQ(listing(), files) << "the old files are kept under their names, nothing else is left";
        EXPECT_TRUE(test::slurp(dir / "paradox-gamedata.db") == oldBytes) << "the old table kept whole";

        const std::vector<Text> full = {"Rom", accents, key50, "Konami5 8kB", "512", "256", "MSX2+", "Yes", "FM-PAC OFF",
                                        "knight.bmp", "12"};
        for (int f = 0; f < 11; ++f) {
            EXPECT_EQ(field(key50, static_cast<Field>(f)), full[f]) << c.codePage << " field " << f;
            const Text none = f == static_cast<int>(Field::Mediumname) ? Text("empty.rom") : std::nullopt;
            EXPECT_EQ(field("empty.rom", static_cast<Field>(f)), none) << "field " << f;
        }
        EXPECT_FALSE(import.importParadox(path)) << "a game table is no Paradox table";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST_F(ParadoxTableImport, ADamagedTableOrOneWithOtherFieldsIsReportedAndLeftAsItIs)
{
    ParadoxTable keyed;
    keyed.records = tools::sampleGames(300);
    ParadoxTable otherFields;
    otherFields.fields = {{"Title", 40}, {"Year", 4}};
    otherFields.records = {{"Knightmare", "1986"}};
    ParadoxTable fewerFields;
    fewerFields.fields.pop_back();
    // Cut: in the middle, or in its last block.
    enum class Cut { None, Half, LastBlock };
    struct Case { ParadoxTable table; Cut cut; std::string text; };
    for (const auto& c : {Case{keyed, Cut::Half, " is a damaged Paradox table"},
                          Case{keyed, Cut::LastBlock, " is a damaged Paradox table"},
                          Case{otherFields, Cut::None, " is not a game table"},
                          Case{fewerFields, Cut::None, " is not a game table"}}) {
        tools::writeParadoxTable(path, c.table);
        if (c.cut != Cut::None)
            fs::resize_file(path, c.cut == Cut::Half ? fs::file_size(path) / 2 : fs::file_size(path) - 100);
        const std::string bytes = test::slurp(path);
        const auto before = listing();
        ParadoxImport import(PARADOX_READER);
        EXPECT_EQ(failure(import), path + c.text);
        EXPECT_TRUE(test::slurp(path) == bytes) << "left as it is";
        EXPECT_EQ(listing(), before);
    }
}

TEST_F(ParadoxTableImport, AByteTheCodePageLacksBecomesAReplacementCharacterAndTheTableIsImported)
{
    ParadoxTable old;
    old.records = {{"Rom", "Zanac @", "zanac.rom"}};
    tools::writeParadoxTable(path, old);
    // 0x81 is no letter of code page 1252.
    std::string bytes = test::slurp(path);
    const auto at = bytes.find("Zanac @");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 6] = '\x81';
    test::writeFile(path, bytes);

    ParadoxImport import(PARADOX_READER);
    const auto imported = import.importParadox(path);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->games, 1);
    EXPECT_EQ(field("zanac.rom", Field::Gamename), "Zanac \xEF\xBF\xBD");
}

TEST_F(ParadoxTableImport, ATableWhoseReadingDoesNotFinishIsPutAsideAtOnceForAnEmptyTable)
{
    const fs::path scripts = test::scratchFolder("paradox-readers");
    const auto script = [&](const char* name, const std::string& body) {
        const fs::path file = scripts / name;
        test::writeFile(file, "#!/bin/sh\n" + body + "\n");
        fs::permissions(file, fs::perms::owner_all);
        return file.string();
    };
    enum class Damage { None, FirstBlockNamesItself };
    struct Case {
        const char* what;
        bool keyed;
        Damage damage;
        std::string reader;
    };
    const Case cases[] = {
        {"a heap whose first block names itself as the next", false, Damage::FirstBlockNamesItself, PARADOX_READER},
        {"a keyed table whose first block names itself", true, Damage::FirstBlockNamesItself, PARADOX_READER},
        {"a reader that crashes", true, Damage::None, script("crash", "kill -SEGV $$")},
        {"a reader that never stops writing", true, Damage::None, script("chatter", "exec yes")},
    };
    for (const Case& c : cases) {
        ParadoxTable old;
        old.keyed = c.keyed;
        old.records = tools::sampleGames(3);
        tools::writeParadoxTable(path, old);
        if (c.damage == Damage::FirstBlockNamesItself) {
            std::string bytes = test::slurp(path);
            const std::size_t firstBlock = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8;
            bytes.replace(firstBlock, 2, "\x01\x00", 2);
            test::writeFile(path, bytes);
        }
        const std::string oldBytes = test::slurp(path);

        ParadoxImport import(c.reader);
        const auto started = std::chrono::steady_clock::now();
        const auto imported = import.importParadox(path);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500)) << c.what;
        ASSERT_TRUE(imported) << c.what;
        EXPECT_TRUE(imported->damaged) << c.what;
        EXPECT_EQ(imported->games, 0);
        const std::vector<std::string> kept =
            c.keyed ? std::vector<std::string>{"paradox-damaged-gamedata.db", "paradox-damaged-gamedata.PX"}
                    : std::vector<std::string>{"paradox-damaged-gamedata.db"};
        EXPECT_EQ(imported->keptFiles, kept) << c.what;
        std::vector<std::string> files = kept;
        files.push_back("gamedata.db");
        std::sort(files.begin(), files.end());
        EXPECT_EQ(listing(), files) << c.what;
        EXPECT_TRUE(test::slurp(dir / "paradox-damaged-gamedata.db") == oldBytes) << c.what;
        SqliteGameTable table;
        table.open(path);
        EXPECT_EQ(table.recordCount(), 0) << c.what;
        table.close();
        EXPECT_FALSE(import.importParadox(path)) << "the next start does not wait again: " << c.what;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // A reader that cannot start says nothing of the table, which stays as it is.
    tools::writeParadoxTable(path, ParadoxTable{});
    const auto before = listing();
    ParadoxImport missing((scripts / "gone").string());
    EXPECT_EQ(failure(missing), "Cannot read the old Paradox table " + path + ": " + (scripts / "gone").string() +
                                    ": No such file or directory");
    EXPECT_EQ(listing(), before);
    fs::remove_all(scripts);
}

TEST_F(ParadoxTableImport, AKillAtAnyStepLeavesTheOldTableOrTheNewOneAndTheOldFileKept)
{
    ParadoxTable old;
    old.records = tools::sampleGames(50);
    for (const char* killedAfter : {"kept", "written", "replaced"}) {
        tools::writeParadoxTable(path, old);
        const std::string oldBytes = test::slurp(path);
        // The other files of the old table, in another letter case, and a kept name taken already.
        test::writeFile(dir / "GAMEDATA.X02", "index");
        test::writeFile(dir / "paradox-gamedata.PX", "not ours");
        const pid_t child = ::fork();
        if (child == 0) {
            ParadoxImport dying(PARADOX_READER, {}, [&](const char* step) {
                if (std::string(step) == killedAfter)
                    ::raise(SIGKILL);
            });
            dying.importParadox(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << killedAfter;

        // The next start.
        ParadoxImport import(PARADOX_READER);
        const auto again = import.importParadox(path);
        EXPECT_EQ(again.has_value(), std::string(killedAfter) != "replaced") << killedAfter;
        if (again) {
            EXPECT_EQ(again->keptFiles, (std::vector<std::string>{"paradox2-gamedata.db", "paradox2-GAMEDATA.X02",
                                                                  "paradox2-gamedata.PX"}))
                << "every file kept, also those the cut import moved already: " << killedAfter;
        }
        SqliteGameTable table;
        table.open(path);
        EXPECT_EQ(table.recordCount(), 50) << killedAfter;
        table.close();
        EXPECT_TRUE(test::slurp(dir / "paradox2-gamedata.db") == oldBytes) << killedAfter;
        EXPECT_EQ(listing(), (std::vector<std::string>{"gamedata.db", "paradox-gamedata.PX", "paradox2-GAMEDATA.X02",
                                                       "paradox2-gamedata.PX", "paradox2-gamedata.db"}))
            << killedAfter;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

} // namespace
} // namespace fern

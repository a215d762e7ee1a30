/*
 * Tests for SqliteGameTable on a real SQLite file in a scratch folder: record order, moves on an
 * empty table, width limits on writes, insertion, removal, cancelling, and conflicts with a second
 * SqliteGameTable open on the same file. Before each test the fixture makes a file with
 * createGameTable and opens it; after each test it closes the file and deletes the folder. Raw
 * sqlite3 calls write the file directly to set up states the class does not produce itself, such
 * as duplicate keys, an old layout without record ids, or a write lock held by another connection.
 */
#include "brain/sqlite_game_table.h"
#include "core/error.h"

#include "scratch_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fern {
namespace {

namespace fs = std::filesystem;
using Text = std::optional<std::string>;

// The text every error about a vanished or replaced record must carry.
const std::string Gone = "The game record no longer exists; another program may have deleted it.";

class GameTableFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new folder and file for each test, so no record is left over from another test.
        dir = test::scratchFolder("table");
        path = (dir / "gamedata.db").string();
        createGameTable(path);
        table.open(path);
    }
    void TearDown() override
    {
        // The table is closed before the folder is removed, so the file is no longer held.
        table.close();
        fs::remove_all(dir);
    }
    /// Adds records whose Mediumname is each key and whose Gamename numbers them in insertion order,
    /// written straight into the file: a table from elsewhere may hold a key twice.
    void seed(const std::vector<Text>& keys)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            sqlite3_stmt* add = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO games (Gamemedium, Gamename, Mediumname) VALUES ('Rom', ?1, ?2)",
                                         -1, &add, nullptr),
                      SQLITE_OK);
            // SQLITE_TRANSIENT makes SQLite copy the text, since the string from to_string is
            // destroyed at the end of the statement.
            sqlite3_bind_text(add, 1, std::to_string(i).c_str(), -1, SQLITE_TRANSIENT);
            // A missing key leaves ?2 unbound, which SQLite binds as NULL, so the record has no
            // Mediumname.
            if (keys[i])
                sqlite3_bind_text(add, 2, keys[i]->data(), static_cast<int>(keys[i]->size()), SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(add), SQLITE_DONE);
            sqlite3_finalize(add);
        }
        sqlite3_close(db);
    }
    /// The Gamename of every record, visited with next from the first.
    std::vector<std::string> walk()
    {
        std::vector<std::string> names;
        table.first();
        // Exactly recordCount steps, each moved on by next; a record with no Gamename shows as
        // "-".
        for (int i = 0; i < table.recordCount(); ++i, table.next())
            names.push_back(table.field(Field::Gamename).value_or("-"));
        return names;
    }
    /// What another running copy of the program sees in the file.
    Text stored(Field field, const std::string& key)
    {
        // A separate table object on the same file reads what was stored, not what this table
        // keeps in memory. The expectation fails when the key is not found.
        SqliteGameTable other;
        other.open(path);
        EXPECT_TRUE(other.locate(key));
        return other.field(field);
    }

    fs::path dir;
    std::string path;
    SqliteGameTable table;
};

TEST_F(GameTableFile, AnEmptyTableHasNoCurrentRecordAndMovesHarmlessly)
{
    // Each move, as well as refresh, is tried on its own against the empty table, and after each
    // one the table still has no record and no current record.
    const std::vector<std::function<void()>> moves = {[&] { table.first(); }, [&] { table.next(); },
                                                      [&] { table.prior(); }, [&] { table.last(); },
                                                      [&] { table.refresh(); }};
    for (const auto& move : moves) {
        move();
        EXPECT_EQ(table.recordCount(), 0);
        EXPECT_FALSE(table.hasCurrent());
        // The table has eleven fields, so 0 through 10 covers every Field value.
        for (int f = 0; f < 11; ++f)
            EXPECT_EQ(table.field(static_cast<Field>(f)), std::nullopt);
    }
    EXPECT_EQ(table.positionOf("game.rom"), std::nullopt);
    EXPECT_EQ(table.positionOf(""), std::nullopt);
    EXPECT_FALSE(table.locate("game.rom"));
    // With no current record there is nothing to edit or remove, so both throw.
    EXPECT_THROW(table.edit(), Error);
    EXPECT_THROW(table.remove(), Error);
}

TEST_F(GameTableFile, VisitsRecordsInByteOrderOfTheKeyWithoutKeysFirstAndTiesAsInserted)
{
    // Worked order: records with no key come first in insertion order (2, 5), then by byte value
    // A.ROM (3), B (6), a.rom (1, then 4 as a tie in insertion order), b (0), and caf\xE9.rom (7),
    // since 0x63 sorts after 0x62.
    seed({"b", "a.rom", std::nullopt, "A.ROM", "a.rom", std::nullopt, "B", "caf\xE9.rom"});
    const std::vector<std::string> order = {"2", "5", "3", "6", "1", "4", "0", "7"};
    EXPECT_EQ(walk(), order);

    table.last();
    // Moving past either end keeps the current record.
    table.next();
    EXPECT_EQ(table.field(Field::Gamename), "7") << "next on the last record stays";
    std::vector<std::string> backwards;
    for (int i = 0; i < 8; ++i, table.prior())
        backwards.push_back(*table.field(Field::Gamename));
    EXPECT_EQ(backwards, std::vector<std::string>(order.rbegin(), order.rend()));
    EXPECT_EQ(table.field(Field::Gamename), "2") << "prior on the first record stays";

    struct Case { std::string key; std::optional<int> position; const char* first; };
    // positionOf gives the 0-based place of the first record with the key: the first a.rom is at 4
    // with Gamename 1. Keys differing only in case, and the empty key, have no position.
    for (const auto& c : {Case{"A.ROM", 2, "3"}, Case{"B", 3, "6"}, Case{"a.rom", 4, "1"}, Case{"b", 6, "0"},
                          Case{"caf\xE9.rom", 7, "7"}, Case{"a.ROM", std::nullopt, nullptr},
                          Case{"", std::nullopt, nullptr}, Case{"zzz", std::nullopt, nullptr}}) {
        table.first();
        EXPECT_EQ(table.positionOf(c.key), c.position) << c.key;
        EXPECT_EQ(table.locate(c.key), c.first != nullptr) << c.key;
        // A failed locate leaves the table on the record that first() chose.
        EXPECT_EQ(table.field(Field::Gamename), c.first ? c.first : "2") << c.key;
    }
}

// The key and the name are cut to 50 characters, counting a UTF-8 sequence as one character and
// any other byte as one. Only Romtype loses trailing blanks, and a value that is empty, or blank
// in Romtype, is stored as NULL.
TEST_F(GameTableFile, WritesValuesCutToTheirWidthInCharactersAndTrimsOnlyTheMapperType)
{
    const std::string sixty(60, 'x');
    // One two-byte character and 49 ASCII letters, so the value is exactly at the limit and is
    // kept whole; one more letter makes the cut fall after the 50th character.
    const std::string key50 = "\xC3\xA9" + std::string(49, 'a'); // 50 characters in 51 bytes
    struct Case { Field field; std::string value; Text stored; };
    for (const auto& c : {Case{Field::Mediumname, sixty, sixty.substr(0, 50)},
                          Case{Field::Mediumname, key50, key50},
                          Case{Field::Mediumname, key50 + "b", key50},
                          Case{Field::Gamename, std::string(49, 'a') + "\xE2\x82\xAC", std::string(49, 'a') + "\xE2\x82\xAC"},
                          Case{Field::Gamename, std::string(50, 'a') + "\xC3\xA9", std::string(50, 'a')},
                          // Bytes that are no UTF-8 (a Latin-1 name) count one character each.
                          Case{Field::Gamename, std::string(60, '\xE9'), std::string(50, '\xE9')},
                          Case{Field::Gamename, "caf\xE9 \xFF", "caf\xE9 \xFF"},
                          Case{Field::MSXtype, "MSX2+", "MSX2+"},
                          Case{Field::Romtype, "Konami5 8kB  ", "Konami5 8kB"},
                          Case{Field::Romtype, "ASCII 8kB     ", "ASCII 8kB"},
                          Case{Field::Romtype, "   ", std::nullopt},
                          Case{Field::FMPAC, "FM-PAC OPL2 (Adlib) ", "FM-PAC OPL2 (Adlib) "},
                          Case{Field::Track, "", std::nullopt}}) {
        // The record is rebuilt for each case and removed at the end, so the key key.rom never
        // collides with one left over.
        table.insert({"Rom", "Game", "key.rom", "ASCII 16kB", "128", "128", "MSX1", "No", "x", "none.bmp", "7"});
        table.edit();
        table.setField(c.field, c.value);
        table.post();
        // A Mediumname case is read back by the key as stored, since the value written may have
        // been cut.
        const std::string key = c.field == Field::Mediumname ? *c.stored : "key.rom";
        EXPECT_EQ(table.field(c.field), c.stored) << c.value;
        // The second reader confirms that the cut or trim happened in the file, not only in the
        // table's copy.
        EXPECT_EQ(stored(c.field, key), c.stored) << c.value;
        table.remove();
    }
}

TEST_F(GameTableFile, KeepsBlanksAroundTheKeyAndFindsNamesThatAreNotUtf8)
{
    // Keys are stored exactly as given: blanks are not stripped, and Latin-1 bytes are matched
    // byte for byte.
    seed({" a.rom ", "caf\xE9.rom"});
    EXPECT_EQ(table.positionOf(" a.rom "), 0);
    EXPECT_EQ(table.positionOf("a.rom"), std::nullopt);
    EXPECT_TRUE(table.locate("caf\xE9.rom"));
    EXPECT_EQ(table.field(Field::Mediumname), "caf\xE9.rom");
}

// An insert with fewer than eleven values fills the first fields and leaves the rest NULL. It is
// stored at once and returns the table to Browse.
TEST_F(GameTableFile, InsertWithValuesFillsTheFirstFieldsAndBecomesCurrent)
{
    seed({"z.rom"});
    table.insert({"Rom", "Game", "game.rom", "Konami 8kB "});
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.state(), GameTable::State::Browse);
    const std::vector<Text> expected = {"Rom", "Game", "game.rom", "Konami 8kB", std::nullopt, std::nullopt,
                                        std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    for (int f = 0; f < 11; ++f)
        EXPECT_EQ(table.field(static_cast<Field>(f)), expected[f]) << f;
    EXPECT_EQ(stored(Field::Romtype, "game.rom"), "Konami 8kB");
}

// After a removal the next record in order becomes current, or the previous one when the removed
// record was last. For example, in {"a", null}, record 1 (no key) sorts first, so removing 0 falls
// back to 1 and removing 1 moves on to 0.
TEST_F(GameTableFile, RemovingMakesTheFollowingRecordCurrentElseThePreceding)
{
    struct Case { std::vector<Text> keys; std::string removed; Text current; int left; };
    for (const auto& c : {Case{{"a", "b", "c"}, "1", "2", 2}, Case{{"a", "b", "c"}, "2", "1", 2},
                          Case{{"a", "b", "c"}, "0", "1", 2}, Case{{std::nullopt, "a"}, "0", "1", 1},
                          Case{{"a", std::nullopt}, "0", "1", 1}, Case{{"a", std::nullopt}, "1", "0", 1},
                          Case{{"a", "a", "a"}, "1", "2", 2}, Case{{"only"}, "0", std::nullopt, 0}}) {
        seed(c.keys);
        table.first();
        // Walks from the first record to the one whose Gamename is the one to remove; each case
        // lists a Gamename that exists.
        while (table.field(Field::Gamename) != c.removed)
            table.next();
        table.remove();
        EXPECT_EQ(table.field(Field::Gamename), c.current) << c.removed;
        EXPECT_EQ(table.hasCurrent(), c.current.has_value());
        EXPECT_EQ(table.recordCount(), c.left);
        // The file persists between cases, so the table is emptied before the next seed.
        while (table.recordCount() > 0)
            table.remove();
    }
}

// An empty insert is dropped on cancel, and also on a move when nothing was typed. A post always
// stores it, even with no values, and leaves the new record current with a NULL Gamename.
TEST_F(GameTableFile, AnEmptyInsertBecomesARecordOnlyWhenPostedOrMovedAwayFromWithChanges)
{
    enum class End { Cancel, Post, Move };
    struct Case { bool typed; End end; int count; Text current; };
    for (const auto& c : {Case{false, End::Cancel, 1, "first"}, Case{true, End::Cancel, 1, "first"},
                          Case{false, End::Move, 1, "first"}, Case{true, End::Move, 2, "new"},
                          Case{true, End::Post, 2, "new"}, Case{false, End::Post, 2, std::nullopt}}) {
        table.insert({"Rom", "first", "m.rom"});
        table.insertEmpty();
        EXPECT_EQ(table.state(), GameTable::State::Insert);
        EXPECT_EQ(table.field(Field::Gamename), std::nullopt);
        if (c.typed) {
            table.setField(Field::Gamename, "new");
            table.setField(Field::Mediumname, "z.rom");
        }
        if (c.end == End::Cancel)
            table.cancel();
        else if (c.end == End::Post)
            table.post();
        else
            table.next();
        EXPECT_EQ(table.state(), GameTable::State::Browse);
        EXPECT_EQ(table.recordCount(), c.count);
        EXPECT_EQ(table.field(Field::Gamename), c.current);
        // Each case starts from a new file holding only the "first" record, so the counts do not
        // add up across cases.
        table.close();
        fs::remove(path);
        createGameTable(path);
        table.open(path);
    }
}

// The post writes only the fields this table changed, so the Track written by the other copy in
// the meantime is kept. The record is then read again, which brings in that Track.
TEST_F(GameTableFile, APostWritesOnlyTheChangedFieldsAndRereadsTheRecord)
{
    table.insert({"Rom", "Game", "game.rom", "ASCII 16kB", "128", "128", "MSX1"});
    table.edit();
    table.setField(Field::MSXtype, "MSX2");
    SqliteGameTable other;
    // The other copy opens on the only record, the same one this table is editing.
    other.open(path);
    other.setField(Field::Track, "12");
    other.post();
    table.post();
    EXPECT_EQ(table.field(Field::Track), "12");
    EXPECT_EQ(stored(Field::Track, "game.rom"), "12");
    EXPECT_EQ(stored(Field::MSXtype, "game.rom"), "MSX2");
}

// Another copy removes the record being edited. A post, move or locate with pending changes fails
// once with Gone, then the table stands in Browse on the record that remains. Without changes the
// same steps pass silently.
TEST_F(GameTableFile, AnEditOfARecordAnotherProgramDeletedFailsOnceWhenItHasChanges)
{
    enum class Step { Post, Move, Locate };
    struct Case { bool changed; Step step; bool fails; };
    for (const auto& c : {Case{true, Step::Post, true}, Case{true, Step::Move, true}, Case{true, Step::Locate, true},
                          Case{false, Step::Move, false}, Case{false, Step::Locate, false}}) {
        table.insert({"Rom", "Game", "game.rom"});
        table.insert({"Rom", "Keep", "keep.rom"});
        ASSERT_TRUE(table.locate("game.rom"));
        table.edit();
        if (c.changed)
            table.setField(Field::Track, "3");
        SqliteGameTable other;
        other.open(path);
        // The other copy stands on its first record in key order, game.rom, which sorts before
        // keep.rom.
        other.remove();
        auto step = [&] {
            if (c.step == Step::Post)
                table.post();
            else if (c.step == Step::Move)
                table.next();
            else
                table.locate("keep.rom");
        };
        if (c.fails) {
            try {
                step();
                ADD_FAILURE() << "no failure";
            } catch (const Error& error) {
                EXPECT_EQ(error.what(), Gone);
            }
            // Said once: the edit copy is gone and the table stands on a record that exists.
            EXPECT_EQ(table.state(), GameTable::State::Browse);
            EXPECT_EQ(table.field(Field::Mediumname), "keep.rom");
            // The error is not raised again, because the stale edit copy was dropped.
            EXPECT_NO_THROW(table.next());
        } else {
            EXPECT_NO_THROW(step());
            EXPECT_EQ(table.state(), GameTable::State::Browse);
        }
        // In every case the other copy's removal leaves only keep.rom.
        EXPECT_EQ(table.recordCount(), 1);
        table.first();
        while (table.recordCount() > 0)
            table.remove();
    }
}

// Both a record removed and replaced, and a record whose key was changed elsewhere, count as no
// longer the record this table read. Its post or removal then fails with Gone and leaves the other
// copy's record untouched.
TEST_F(GameTableFile, ACopyWritesOrRemovesOnlyTheRecordItReadNeverOneThatTookItsPlace)
{
    enum class Other { RemovesAndAdds, ChangesTheKey };
    enum class Step { Post, Remove };
    struct Case { Other other; Step step; const char* key; };
    for (const auto& c : {Case{Other::RemovesAndAdds, Step::Post, "b.rom"}, Case{Other::RemovesAndAdds, Step::Remove, "b.rom"},
                          Case{Other::ChangesTheKey, Step::Post, "c.rom"}, Case{Other::ChangesTheKey, Step::Remove, "c.rom"}}) {
        table.insert({"Rom", "A", "a.rom"});
        // The other running copy, on the same file, while this one stands on a.rom.
        SqliteGameTable other;
        other.open(path);
        if (c.other == Other::RemovesAndAdds) {
            other.remove();
            other.insert({"Rom", "B", "b.rom"});
        } else {
            other.setField(Field::Mediumname, "c.rom");
            other.post();
        }
        try {
            if (c.step == Step::Post) {
                table.setField(Field::Gamename, "Renamed");
                table.post();
            } else {
                table.remove();
            }
            ADD_FAILURE() << "no failure";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), Gone);
        }
        EXPECT_EQ(table.recordCount(), 1);
        // The replacing record B, or the renamed A under c.rom, keeps the Gamename the other copy
        // gave it, showing that nothing was written over it.
        EXPECT_EQ(stored(Field::Gamename, c.key), c.other == Other::RemovesAndAdds ? "B" : "A");
        EXPECT_EQ(table.field(Field::Mediumname), c.key) << "the table stands on a record that exists";
        // The other copy is closed before the last record is removed for the next case.
        other.close();
        table.remove();
    }
}

// A post that would give a key another record already has throws RecordExists. The typed key and
// the Edit or Insert state stay, so the player can correct it; cancel then restores the table.
TEST_F(GameTableFile, AKeyTypedThatAnotherRecordHasIsRefusedAndTheTypingStays)
{
    table.insert({"Rom", "A", "a.rom"});
    table.insert({"Rom", "B", "b.rom"});
    for (const bool inserting : {false, true}) {
        if (inserting)
            table.insertEmpty();
        // On the first pass the table stands on b.rom, the last record inserted, so the edit would
        // duplicate a.rom.
        table.typeField(Field::Mediumname, "a.rom");
        EXPECT_THROW(table.post(), RecordExists) << inserting;
        EXPECT_EQ(table.field(Field::Mediumname), "a.rom") << inserting;
        EXPECT_EQ(table.state(), inserting ? GameTable::State::Insert : GameTable::State::Edit);
        table.cancel();
        EXPECT_EQ(table.recordCount(), 2);
        EXPECT_EQ(stored(Field::Gamename, "b.rom"), "B");
    }
}

// A file made without record ids opens with its records in the order the old row ids gave, and new
// ids continue after the highest row id the file had.
TEST_F(GameTableFile, ATableFromBeforeRecordIdsKeepsItsRecordsInTheirOrder)
{
    table.close();
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string columns;
    for (const char* name : FieldNames)
        columns += (columns.empty() ? "" : ", ") + std::string(name) + " TEXT";
    // The four rows get row ids 1 to 4; deleting Gamename 0 drops row id 1, leaving 2, 3 and 4.
    const std::string sql = "CREATE TABLE games (" + columns + "); CREATE INDEX games_by_mediumname ON games (Mediumname);"
                            "INSERT INTO games (Gamename, Mediumname) VALUES ('0', 'b'), ('1', 'a'), ('2', NULL), ('3', 'a');"
                            "DELETE FROM games WHERE Gamename = '0';";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    table.open(path);
    // Key order with ties by row id: no key (2), then a with Gamename 1 (row id 2) before a with
    // Gamename 3 (row id 4).
    EXPECT_EQ(walk(), (std::vector<std::string>{"2", "1", "3"}));
    // Ids go on after the highest one the file had, and never come back.
    table.insert({"Rom", "4", "z"});
    table.remove();
    table.insert({"Rom", "5", "y"});
    table.close();
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* ids = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(id, ' ') FROM (SELECT id FROM games ORDER BY id)", -1, &ids, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(ids), SQLITE_ROW);
    // Worked ids: the old rows keep 2, 3 and 4, record "4" got id 5 and was removed, and record
    // "5" got 6, so 5 is not reused.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(ids, 0)), "2 3 4 6");
    sqlite3_finalize(ids);
    sqlite3_close(db);
    table.open(path);
    EXPECT_EQ(walk(), (std::vector<std::string>{"2", "1", "3", "5"}));
}

// open refuses a missing file, a file that is not SQLite, a database without a games table or with
// too few columns, a damaged file, and a file locked by another writer. Each refusal has its own
// message, and the table is not left open.
TEST_F(GameTableFile, OpensOnlyAnExistingFileWithTheGameTableLayout)
{
    const std::string missing = (dir / "missing.db").string();
    const std::string text = (dir / "notes.db").string();
    std::ofstream(text) << std::string(200, 'n');
    auto database = [&](const std::string& name, const char* sql) {
        const std::string file = (dir / name).string();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return file;
    };
    const std::string other = database("other.db", "CREATE TABLE songs (Track TEXT)");
    const std::string fewer = database("fewer.db", "CREATE TABLE games (Gamemedium TEXT, Gamename TEXT)");
    // Page one past the file's header overwritten.
    const std::string damaged = (dir / "damaged.db").string();
    createGameTable(damaged);
    {
        std::fstream file(damaged, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite's database header is the first 100 bytes, so the 40 bytes written from offset 100
        // fall just after it.
        file.seekp(100);
        file << std::string(40, '\xFF');
    }
    // Another program in the middle of a write holds the file.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // An exclusive transaction keeps the lock until the connection is closed at the end, so
    // opening the fixture's file meets a locked database.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    struct Case { std::string path; std::string text; };
    for (const auto& c : {Case{missing, "Cannot open file " + missing}, Case{text, text + " is not a game table"},
                          Case{other, other + " is not a game table"}, Case{fewer, fewer + " is not a game table"},
                          Case{damaged, damaged + " is damaged"},
                          Case{path, "The game table is in use by another program"}}) {
        SqliteGameTable fresh(10);
        try {
            fresh.open(c.path);
            ADD_FAILURE() << c.path << " opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), c.text);
        }
        EXPECT_FALSE(fresh.isOpen());
    }
    // Opening the missing path must not have made an empty database there.
    EXPECT_FALSE(fs::exists(missing)) << "opening never creates a table";
    sqlite3_close(holder);
}

// A file the process has no right to read gives the same "Cannot open file" error as a missing
// one. The check runs in a child process so that it can drop root.
TEST_F(GameTableFile, AFileThePlayerMayNotReadCannotBeOpened)
{
    constexpr uid_t Nobody = 65534;
    table.close();
    // The mode is first set so that only the owner may read; a process that is not root then also
    // drops its own read right.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Root ignores mode bits, so the child gives up its groups and takes the Nobody ids. Exit
        // code 2 reports that this failed.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(2);
        try {
            SqliteGameTable unreadable;
            unreadable.open(path);
        } catch (const Error& error) {
            ::_exit(error.what() == "Cannot open file " + path ? 0 : 1);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that could not change user is reported as its own failure, not as a wrong message.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(GameTableFile, MakingATableNeverReplacesAnExistingFile)
{
    table.insert({"Rom", "Game", "game.rom"});
    // createGameTable on a path that already exists throws, and the record stored there survives.
    EXPECT_THROW(createGameTable(path), Error);
    EXPECT_EQ(stored(Field::Gamename, "game.rom"), "Game");
}

} // namespace
} // namespace fern

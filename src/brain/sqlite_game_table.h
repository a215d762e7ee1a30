#pragma once

#include "brain/game_table.h"

#include <array>
#include <chrono>
#include <iterator>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fern {

/// The column of each field in the file, in Field order.
inline constexpr const char* FieldNames[] = {"Gamemedium", "Gamename", "Mediumname", "Romtype", "Memory", "Videomemory",
                                             "MSXtype",    "SCC",      "FMPAC",      "Imagename", "Track"};
static_assert(std::size(FieldNames) == std::size(FieldWidths));

/// The SQL that makes an empty game table: the table `games` with an id that is never given twice,
/// one TEXT column per field, named and ordered as Field, and an index on Mediumname. The one
/// definition of the file's layout.
const std::string& gameTableSchema();

/// Makes an empty game table file at `path`. Refuses (Error) when a file is there already, so a
/// player's table is never replaced; fails with "Cannot create file %s" when it cannot be made.
void createGameTable(const std::string& path);

/// A record's texts in Field order, "" for no value.
using GameRecordTexts = std::array<std::string, std::size(FieldWidths)>;

/// Makes a new game table file at `path` (never replacing a file) holding `records` in their
/// order, written in one transaction and synced to the disk. Nothing is cut; Romtype loses its
/// trailing blanks and an empty text is no value, as in every record. Fails with "Cannot create
/// file %s" or "Cannot write %s: ..." and leaves no file behind.
void writeGameTable(const std::string& path, const std::vector<GameRecordTexts>& records);

/// `value` as a field stores it: cut to the field's width in characters (UTF-8; a byte that
/// starts no UTF-8 character counts as one), Romtype without trailing blanks, the empty text as
/// no value.
std::optional<std::string> storedValue(Field field, const std::string& value);

/// The game table in an SQLite file (MSXDATA/gamedata.db). Key order is byte order of Mediumname
/// (records without a key first, ties by insertion); every post is one committed transaction that
/// writes only the fields changed, so another running copy's changes to other fields survive. A
/// post or removal reaches only the record this copy read, by its id and its key. A table from
/// before records had ids gets them at open, its records kept.
class SqliteGameTable : public GameTable {
public:
    /// How the table passes `milliseconds` while another program holds its file: the window's
    /// own lets it paint meanwhile. Without one the table sleeps.
    using Pause = std::function<void(int milliseconds)>;
    static constexpr int BusyMilliseconds = 3000;
    /// `busyMilliseconds`: how long an operation waits for another program that holds the file.
    explicit SqliteGameTable(int busyMilliseconds = BusyMilliseconds, Pause pause = {});
    ~SqliteGameTable() override;
    SqliteGameTable(const SqliteGameTable&) = delete;
    SqliteGameTable& operator=(const SqliteGameTable&) = delete;

    void open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    int recordCount() override;
    bool hasCurrent() const override;
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    std::optional<std::string> field(Field field) const override;
    void edit() override;
    void setField(Field field, const std::string& value) override;
    void typeField(Field field, const std::string& value) override;
    void writeField(Field field, const std::string& value) override;
    void post() override;
    void cancel() override;
    void remove() override;
    void insert(const std::vector<std::string>& values) override;
    void insertEmpty() override;
    void refresh() override;
    State state() const override;
    std::optional<int> positionOf(const std::string& key) override;
    bool locate(const std::string& key) override;

private:
    static constexpr std::size_t FieldCount = std::size(FieldWidths);
    using Values = std::array<std::optional<std::string>, FieldCount>;
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    class Run;
    class Transaction;

    /// The statements, prepared once at open.
    struct Statements {
        Statement count, first, last, read, nextAfterKey, nextAfterNull, firstWithKey, priorBeforeKey,
            priorBeforeNull, lastWithoutKey, keyed, otherWithKey, position, insert, remove, begin, commit;
    };

    /// A row of the file: its rowid and its fields.
    struct Row {
        std::int64_t rowid;
        Values values;
    };

    [[noreturn]] void fail() const;
    /// The connection and its statements; fails when the table is not open.
    sqlite3* database() const;
    Statements& statements() const;
    Statement prepare(const std::string& sql) const;
    void checkLayout(const std::string& path);
    /// Fails for a file whose schema could not be read: in use, damaged, or not a game table.
    [[noreturn]] void failToOpen(const std::string& path) const;
    /// Moves the records of a table without ids into one with them.
    void giveRecordsIds();
    /// The current record was changed or removed by another program: the edit copy is dropped,
    /// the record after it (else before it) becomes current, and the post fails.
    [[noreturn]] void lose();
    /// Makes the record after the current one (by its key and id) current, else the one before:
    /// where a removal of the current record leaves the table.
    void settleWhereRemovalWould();
    std::optional<Row> fetch(Run& run);
    std::optional<Row> fetch(const Statement& statement);
    std::optional<Row> fetchNear(const Statement& statement, const std::optional<std::string>& key, std::int64_t rowid);
    std::optional<Row> read(std::int64_t rowid);
    /// The record after / before (key, rowid) in key order, whether or not that record still exists.
    std::optional<Row> successor(const std::optional<std::string>& key, std::int64_t rowid);
    std::optional<Row> predecessor(const std::optional<std::string>& key, std::int64_t rowid);
    void makeCurrent(const std::optional<Row>& row);
    std::int64_t insertRow(const Values& values);
    /// Writes the fields marked in `which` of the edit copy into the record this copy read.
    void updateRow(const std::array<bool, std::size(FieldWidths)>& which);
    /// Fails with RecordExists when a record other than `rowid` has `key`.
    void refuseTakenKey(const std::optional<std::string>& key, std::int64_t rowid);
    /// Sets a field of the edit copy; true when its value changed.
    bool change(Field field, const std::string& value);
    /// What a failed write leaves: the fields the program changed go back to what the player typed,
    /// else to the record; an edit with nothing left ends.
    void dropProgramChanges();
    /// SQLite's busy handler: waits through `m_pause` until the busy time is up.
    static int onBusy(void* table, int count);
    bool modified() const;
    void dropEdit();
    /// Posts a changed edit or insert, drops an unchanged one: what every move does first.
    void leaveRecord();

    int m_busyMilliseconds;
    Pause m_pause;
    std::chrono::steady_clock::time_point m_busySince;
    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    std::unique_ptr<Statements> m_statements;
    std::optional<std::int64_t> m_rowid;
    Values m_record;
    Values m_edit;
    std::array<bool, FieldCount> m_changed{};
    /// Per field, what the player typed into it since the edit began, and whether the program
    /// changed it since.
    std::array<std::optional<std::optional<std::string>>, FieldCount> m_typed{};
    std::array<bool, FieldCount> m_programmed{};
    State m_state = State::Browse;
};

} // namespace fern

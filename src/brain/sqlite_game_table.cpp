/*
 * Keeps one SQLite games table open with a current record (its rowid and values) and an edit copy
 * whose state is Browse, Edit or Insert. Walk order is keyless records by rowid first, then
 * Mediumname, then rowid. Changed fields are marked, and each mark is remembered as typed by the
 * player or set by the program, so a failed write can undo the program's values while keeping the
 * typing. Writes run inside a transaction and match the rowid together with the key that was read,
 * so a record deleted or rekeyed elsewhere counts as lost. open must succeed before any other
 * call, because statements() throws while closed.
 */
#include "brain/sqlite_game_table.h"
#include "brain/sqlite_game_table_run.h"

#include "core/error.h"

#include <sqlite3.h>

#include <algorithm>
#include <thread>

#include <sys/stat.h>

namespace fern {

namespace {

// Index of Mediumname in every values array; it is the walk key and the field kept unique.
constexpr int KeyIndex = static_cast<int>(Field::Mediumname);

// Field names joined in FieldNames order; the insert's placeholders ?1 to ?11 and fetch's column
// offset both depend on this order.
std::string columnList()
{
    std::string list;
    for (const char* name : FieldNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

Error recordLost() { return Error("The game record no longer exists; another program may have deleted it."); }

Error emptyTable() { return Error("The game table has no record."); }

} // namespace

SqliteGameTable::SqliteGameTable(int busyMilliseconds, Pause pause)
    : m_busyMilliseconds(busyMilliseconds), m_pause(std::move(pause))
{
}

// Busy handler: a count of 0 starts the wait clock. Returning 1 retries and 0 gives up, so the
// call fails busy and fail() throws TableInUse. With 100 ms allowed, a retry at 90 ms sleeps 10 ms
// and one at 100 ms gives up.
int SqliteGameTable::onBusy(void* opaque, int count)
{
    using namespace std::chrono;
    auto& table = *static_cast<SqliteGameTable*>(opaque);
    const auto now = steady_clock::now();
    if (count == 0)
        table.m_busySince = now;
    const auto left = table.m_busyMilliseconds - duration_cast<milliseconds>(now - table.m_busySince).count();
    if (left <= 0)
        return 0;
    // Short steps: the other program's commit is noticed soon, and the window paints in between.
    const int step = static_cast<int>(std::min<long long>(left, 20));
    try {
        if (table.m_pause)
            table.m_pause(step);
        else
            std::this_thread::sleep_for(milliseconds(step));
    } catch (...) {
        return 0; // nothing may be thrown through SQLite
    }
    return 1;
}

SqliteGameTable::~SqliteGameTable() = default;

// Masking with 0xFF reduces extended codes to their primary code, so every busy or locked variant
// becomes TableInUse.
void SqliteGameTable::fail() const
{
    const int code = sqlite3_errcode(m_db.get()) & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        throw TableInUse();
    throw Error(sqlite3_errmsg(m_db.get()));
}

// Called just for its throw by statements, edit and remove, as the check that the table is open.
sqlite3* SqliteGameTable::database() const
{
    if (!m_db)
        throw Error("The game table is not open.");
    return m_db.get();
}

SqliteGameTable::Statements& SqliteGameTable::statements() const
{
    database();
    return *m_statements;
}

// The length includes the terminating NUL; the handle is wrapped before the check so it is owned
// on either outcome.
SqliteGameTable::Statement SqliteGameTable::prepare(const std::string& sql) const
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(database(), sql.c_str(), static_cast<int>(sql.size()) + 1,
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        fail();
    return statement;
}

// Closing first discards any earlier connection and edit. A path that stat cannot find goes on to
// sqlite3_open_v2, which fails without SQLITE_OPEN_CREATE.
void SqliteGameTable::open(const std::string& path)
{
    close();
    // A FIFO or a device in the table's place is no table, whatever SQLite would make of it.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw cannotOpenFile(path);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    m_db.reset(raw);
    if (rc != SQLITE_OK) {
        // SQLite may return a handle even when opening fails; it is released here.
        close();
        throw cannotOpenFile(path);
    }
    try {
        // Installed before checkLayout so that its queries also wait out another program's lock.
        sqlite3_busy_handler(m_db.get(), &SqliteGameTable::onBusy, this);
        checkLayout(path);
        if (sqlite3_exec(m_db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
        // Column 0 is rowid and fields follow from column 1, as fetch reads them.
        const std::string select = "SELECT rowid, " + columnList() + " FROM games ";
        // SQLite sorts NULL below any text, so ascending order puts keyless records first.
        const std::string forward = " ORDER BY Mediumname, rowid LIMIT 1";
        const std::string backward = " ORDER BY Mediumname DESC, rowid DESC LIMIT 1";
        // Row-value comparisons make (key, rowid) a total order; a NULL key never compares, which
        // is why keyless records get statements of their own.
        m_statements = std::make_unique<Statements>(Statements{
            .count = prepare("SELECT count(*) FROM games"),
            .first = prepare(select + forward),
            .last = prepare(select + backward),
            .read = prepare(select + "WHERE rowid = ?1"),
            .nextAfterKey = prepare(select + "WHERE (Mediumname, rowid) > (?1, ?2)" + forward),
            .nextAfterNull = prepare(select + "WHERE Mediumname IS NULL AND rowid > ?2 ORDER BY rowid LIMIT 1"),
            .firstWithKey = prepare(select + "WHERE Mediumname IS NOT NULL" + forward),
            .priorBeforeKey = prepare(select + "WHERE (Mediumname, rowid) < (?1, ?2)" + backward),
            .priorBeforeNull = prepare(select + "WHERE Mediumname IS NULL AND rowid < ?2 ORDER BY rowid DESC LIMIT 1"),
            .lastWithoutKey = prepare(select + "WHERE Mediumname IS NULL ORDER BY rowid DESC LIMIT 1"),
            .keyed = prepare(select + "WHERE Mediumname = ?1 ORDER BY rowid LIMIT 1"),
            .otherWithKey = prepare(select + "WHERE Mediumname = ?1 AND rowid <> ?2 ORDER BY rowid LIMIT 1"),
            .position = prepare("SELECT (SELECT count(*) FROM games WHERE Mediumname IS NULL)"
                                " + (SELECT count(*) FROM games WHERE Mediumname < ?1)"),
            .insert = prepare("INSERT INTO games (" + columnList() + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
            .remove = prepare("DELETE FROM games WHERE rowid = ?1 AND Mediumname IS ?2"),
            .begin = prepare("BEGIN IMMEDIATE"),
            .commit = prepare("COMMIT"),
        });
        // An empty table leaves no current record.
        makeCurrent(fetch(statements().first));
    } catch (...) {
        close();
        throw;
    }
}

// Statements are reset before the connection they were prepared on.
void SqliteGameTable::close()
{
    m_statements.reset();
    m_db.reset();
    m_rowid.reset();
    m_record = {};
    dropEdit();
}

bool SqliteGameTable::isOpen() const { return m_db != nullptr; }

int SqliteGameTable::recordCount()
{
    Run run(*this, statements().count);
    run.step();
    return static_cast<int>(run.integer(0));
}

// An unposted insert counts as current even without a rowid.
bool SqliteGameTable::hasCurrent() const { return m_rowid.has_value() || m_state == State::Insert; }

std::optional<SqliteGameTable::Row> SqliteGameTable::fetch(Run& run)
{
    if (!run.step())
        return std::nullopt;
    Row row{run.integer(0), {}};
    for (std::size_t i = 0; i < FieldCount; ++i)
        row.values[i] = run.text(static_cast<int>(i) + 1);
    return row;
}

std::optional<SqliteGameTable::Row> SqliteGameTable::fetch(const Statement& statement)
{
    Run run(*this, statement);
    return fetch(run);
}

// Keyless statements use only ?2, so ?1 is left unbound for them.
std::optional<SqliteGameTable::Row> SqliteGameTable::fetchNear(const Statement& statement,
                                                               const std::optional<std::string>& key, std::int64_t rowid)
{
    Run run(*this, statement);
    if (key)
        run.bind(1, key);
    run.bind(2, rowid);
    return fetch(run);
}

// With keyless rowids 3 and 7, the successor of 7 is the first keyed record. At the last record
// nothing is returned and the caller stays put.
std::optional<SqliteGameTable::Row> SqliteGameTable::successor(const std::optional<std::string>& key, std::int64_t rowid)
{
    // Records without a key come first, and they do not compare with a key: a walk of their own.
    if (key)
        return fetchNear(statements().nextAfterKey, key, rowid);
    if (auto row = fetchNear(statements().nextAfterNull, key, rowid))
        return row;
    return fetch(statements().firstWithKey);
}

// Mirror of successor: before the first keyed record comes the last keyless one.
std::optional<SqliteGameTable::Row> SqliteGameTable::predecessor(const std::optional<std::string>& key, std::int64_t rowid)
{
    if (!key)
        return fetchNear(statements().priorBeforeNull, key, rowid);
    if (auto row = fetchNear(statements().priorBeforeKey, key, rowid))
        return row;
    return fetch(statements().lastWithoutKey);
}

void SqliteGameTable::makeCurrent(const std::optional<Row>& row)
{
    m_rowid = row ? std::optional(row->rowid) : std::nullopt;
    m_record = row ? row->values : Values{};
}

std::optional<SqliteGameTable::Row> SqliteGameTable::read(std::int64_t rowid)
{
    Run run(*this, statements().read);
    run.bind(1, rowid);
    return fetch(run);
}

void SqliteGameTable::dropEdit()
{
    m_edit = {};
    m_changed = {};
    m_typed = {};
    m_programmed = {};
    m_state = State::Browse;
}

// Each program-set field goes back to what the player typed, or else to the stored value, or to
// nothing in an insert. An edit with no change left returns to Browse.
void SqliteGameTable::dropProgramChanges()
{
    for (std::size_t i = 0; i < FieldCount; ++i) {
        if (!m_programmed[i])
            continue;
        m_edit[i] = m_typed[i] ? *m_typed[i] : m_state == State::Insert ? std::nullopt : m_record[i];
        m_changed[i] = m_typed[i].has_value();
        m_programmed[i] = false;
    }
    if (m_state == State::Edit && !modified())
        dropEdit();
}

bool SqliteGameTable::modified() const
{
    return std::any_of(m_changed.begin(), m_changed.end(), [](bool changed) { return changed; });
}

// Moving off a modified edit posts it. If the post throws, the move does not happen.
void SqliteGameTable::leaveRecord()
{
    if (m_state == State::Browse)
        return;
    if (modified())
        post();
    else
        dropEdit();
}

void SqliteGameTable::first()
{
    leaveRecord();
    makeCurrent(fetch(statements().first));
}

void SqliteGameTable::last()
{
    leaveRecord();
    makeCurrent(fetch(statements().last));
}

void SqliteGameTable::next()
{
    leaveRecord();
    // With no current record, both next and prior go to the first.
    if (!m_rowid)
        return makeCurrent(fetch(statements().first));
    if (auto row = successor(m_record[KeyIndex], *m_rowid))
        makeCurrent(row);
}

void SqliteGameTable::prior()
{
    leaveRecord();
    if (!m_rowid)
        return makeCurrent(fetch(statements().first));
    if (auto row = predecessor(m_record[KeyIndex], *m_rowid))
        makeCurrent(row);
}

// In Edit or Insert the edit copy is shown; an insert's copy starts empty.
std::optional<std::string> SqliteGameTable::field(Field field) const
{
    const auto index = static_cast<std::size_t>(field);
    if (m_state != State::Browse)
        return m_edit[index];
    return m_rowid ? m_record[index] : std::nullopt;
}

// Repeated calls keep the open edit. With no current record it throws instead of opening one.
void SqliteGameTable::edit()
{
    database();
    if (m_state != State::Browse)
        return;
    if (!m_rowid)
        throw emptyTable();
    m_edit = m_record;
    m_changed = {};
    m_state = State::Edit;
}

// storedValue normalises the text first; an unchanged value returns false and marks nothing.
bool SqliteGameTable::change(Field field, const std::string& value)
{
    edit();
    const auto index = static_cast<std::size_t>(field);
    auto stored = storedValue(field, value);
    if (stored == m_edit[index])
        return false;
    m_edit[index] = std::move(stored);
    m_changed[index] = true;
    return true;
}

void SqliteGameTable::setField(Field field, const std::string& value)
{
    if (change(field, value))
        m_programmed[static_cast<std::size_t>(field)] = true;
}

// The typed value is kept even when unchanged, and any program mark is cleared, so a rollback
// keeps the typing.
void SqliteGameTable::typeField(Field field, const std::string& value)
{
    change(field, value);
    const auto index = static_cast<std::size_t>(field);
    m_typed[index] = m_edit[index];
    m_programmed[index] = false;
}

std::int64_t SqliteGameTable::insertRow(const Values& values)
{
    Run run(*this, statements().insert);
    for (std::size_t i = 0; i < FieldCount; ++i)
        run.bind(static_cast<int>(i) + 1, values[i]);
    run.step();
    return sqlite3_last_insert_rowid(database());
}

// A rowid of -1 matches no record, so any record with the key counts. Keyless records never clash.
void SqliteGameTable::refuseTakenKey(const std::optional<std::string>& key, std::int64_t rowid)
{
    if (!key)
        return;
    Run run(*this, statements().otherWithKey);
    if (run.bind(1, key).bind(2, rowid).step())
        throw RecordExists(*key);
}

// Placeholders are numbered by field index, leaving gaps: if only the field at index 3 changed,
// the SQL is "UPDATE games SET <name> = ?4".
void SqliteGameTable::updateRow(const std::array<bool, FieldCount>& which)
{
    // Only these columns: another running copy's change to other fields survives.
    std::string sql;
    for (std::size_t i = 0; i < FieldCount; ++i)
        if (which[i])
            sql += (sql.empty() ? "UPDATE games SET " : ", ") + std::string(FieldNames[i]) + " = ?" + std::to_string(i + 1);
    if (sql.empty())
        return;
    // The record this copy read: its id, which is never given again, and the key it had.
    const Statement update = prepare(sql + " WHERE rowid = ?12 AND Mediumname IS ?13");
    Run run(*this, update);
    for (std::size_t i = 0; i < FieldCount; ++i)
        if (which[i])
            run.bind(static_cast<int>(i) + 1, m_edit[i]);
    // IS also matches a NULL key. Zero changed rows means the record was deleted or rekeyed
    // elsewhere.
    run.bind(12, *m_rowid).bind(13, m_record[KeyIndex]).step();
    if (sqlite3_changes(database()) == 0)
        lose();
}

// An insert checks that its key is free. An edit checks only when its key changed. Rereading
// inside the transaction picks up fields another copy wrote, and the edit is dropped only after
// the commit succeeds.
void SqliteGameTable::post()
{
    if (m_state == State::Browse)
        return;
    try {
        Transaction transaction(*this);
        std::int64_t rowid;
        if (m_state == State::Insert) {
            refuseTakenKey(m_edit[KeyIndex], -1);
            rowid = insertRow(m_edit);
        } else {
            rowid = *m_rowid;
            if (m_edit[KeyIndex] != m_record[KeyIndex])
                refuseTakenKey(m_edit[KeyIndex], rowid);
            updateRow(m_changed);
        }
        auto row = read(rowid);
        if (!row)
            lose();
        transaction.commit();
        makeCurrent(row);
        dropEdit();
    } catch (...) {
        // Rolled back: what the program changed is not written later over a newer value.
        dropProgramChanges();
        throw;
    }
}

// Only the program-set fields are written now; the player's typing stays pending in the edit copy.
void SqliteGameTable::writeField(Field field, const std::string& value)
{
    setField(field, value);
    if (m_state == State::Insert)
        return post(); // the record is not in the file yet: it goes in whole
    try {
        Transaction transaction(*this);
        std::array<bool, FieldCount> programmed{};
        for (std::size_t i = 0; i < FieldCount; ++i)
            programmed[i] = m_programmed[i] && m_changed[i];
        // The key is checked only when the program itself changed it.
        if (m_edit[KeyIndex] != m_record[KeyIndex] && programmed[KeyIndex])
            refuseTakenKey(m_edit[KeyIndex], *m_rowid);
        updateRow(programmed);
        auto row = read(*m_rowid);
        if (!row)
            lose();
        transaction.commit();
        makeCurrent(row);
    } catch (...) {
        dropProgramChanges();
        throw;
    }
    // Written: the edit copy is the record again, with what the player typed over it.
    for (std::size_t i = 0; i < FieldCount; ++i) {
        if (m_programmed[i])
            m_typed[i].reset();
        m_programmed[i] = false;
        m_edit[i] = m_typed[i] ? *m_typed[i] : m_record[i];
        m_changed[i] = m_typed[i].has_value();
    }
    if (!modified())
        dropEdit();
}

void SqliteGameTable::cancel() { dropEdit(); }

// Any open edit is dropped before deleting; an unposted insert simply vanishes.
void SqliteGameTable::remove()
{
    database();
    if (m_state == State::Insert)
        return dropEdit(); // the unposted record is not in the file: dropping it is its removal
    dropEdit();
    if (!m_rowid)
        throw emptyTable();
    Transaction transaction(*this);
    // The key must still be the one read, or nothing is deleted and the record counts as lost.
    Run(*this, statements().remove).bind(1, *m_rowid).bind(2, m_record[KeyIndex]).step();
    if (sqlite3_changes(database()) == 0)
        lose();
    transaction.commit();
    settleWhereRemovalWould();
}

// The old rowid is still current during settling, so the neighbour is found relative to the lost
// record before the error is thrown.
void SqliteGameTable::lose()
{
    dropEdit();
    settleWhereRemovalWould();
    throw recordLost();
}

// Successor first, then predecessor; when neither exists, no record is current.
void SqliteGameTable::settleWhereRemovalWould()
{
    if (!m_rowid)
        return;
    auto target = successor(m_record[KeyIndex], *m_rowid);
    makeCurrent(target ? target : predecessor(m_record[KeyIndex], *m_rowid));
}

// Values beyond FieldCount are ignored and missing ones stay empty. On a taken key the existing
// record becomes current, no commit is made, and RecordExists is thrown.
void SqliteGameTable::insert(const std::vector<std::string>& values)
{
    leaveRecord();
    Values record;
    for (std::size_t i = 0; i < std::min(values.size(), FieldCount); ++i)
        record[i] = storedValue(static_cast<Field>(i), values[i]);
    std::optional<Row> existing;
    {
        // Looked for in the insert's own transaction: another copy may have added it a moment ago.
        Transaction transaction(*this);
        if (record[KeyIndex]) {
            Run run(*this, statements().otherWithKey);
            run.bind(1, record[KeyIndex]).bind(2, std::int64_t{-1});
            existing = fetch(run);
        }
        if (!existing) {
            const auto row = read(insertRow(record));
            transaction.commit();
            makeCurrent(row);
            return;
        }
    }
    makeCurrent(existing);
    throw RecordExists(*record[KeyIndex]);
}

// The rowid is kept, so cancel returns to the record shown before.
void SqliteGameTable::insertEmpty()
{
    leaveRecord();
    dropEdit();
    m_state = State::Insert;
}

void SqliteGameTable::refresh()
{
    leaveRecord();
    if (!m_rowid)
        return makeCurrent(fetch(statements().first));
    if (auto row = read(*m_rowid))
        return makeCurrent(row);
    // The current record vanished since it was read; the table settles on a neighbour.
    settleWhereRemovalWould(); // gone under us
}

GameTable::State SqliteGameTable::state() const { return m_state; }

// Empty when no record has the key; otherwise the count from the position statement.
std::optional<int> SqliteGameTable::positionOf(const std::string& key)
{
    {
        Run exists(*this, statements().keyed);
        if (!exists.bind(1, key).step())
            return std::nullopt;
    }
    Run run(*this, statements().position);
    run.bind(1, key).step();
    return static_cast<int>(run.integer(0));
}

// Among records sharing the key, the lowest rowid is taken. A pending edit is left first and may
// throw.
bool SqliteGameTable::locate(const std::string& key)
{
    leaveRecord();
    Run run(*this, statements().keyed);
    run.bind(1, key);
    auto row = fetch(run);
    if (!row)
        return false;
    makeCurrent(row);
    return true;
}

} // namespace fern

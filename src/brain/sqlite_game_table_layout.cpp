#include "brain/sqlite_game_table.h"

#include "core/error.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace fern {

namespace {

/// The length of the UTF-8 character that starts at `at`, or 1 for a byte that starts none (a
/// name in another encoding counts one character a byte).
std::size_t characterLength(const std::string& value, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(value[at]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (length == 1 || at + length > value.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(value[at + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

/// The first `width` characters of `value`, never a part of one.
std::string cut(const std::string& value, std::size_t width)
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < value.size() && characters < width; ++characters)
        end += characterLength(value, end);
    return value.substr(0, end);
}

/// The table's layout under the name `table`.
std::string schemaOf(const std::string& table)
{
    std::string columns = "id INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const char* name : FieldNames)
        columns += ", " + std::string(name) + " TEXT";
    return "CREATE TABLE " + table + " (" + columns + ");\n";
}

const char* const KeyIndexSql = "CREATE INDEX games_by_mediumname ON games (Mediumname);\n";

} // namespace

const std::string& gameTableSchema()
{
    // A record's id is never given again, even after the record with the highest one is deleted:
    // another running copy may still hold it.
    static const std::string schema = schemaOf("games") + KeyIndexSql;
    return schema;
}

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

/// A new file at `path` with the table's layout, open; never an existing file.
Database createFile(const std::string& path)
{
    // Made exclusively, so an existing table (perhaps the player's) is never opened for the schema.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            throw Error(path + " exists already; a game table is never replaced");
        throw cannotCreateFile(path);
    }
    ::close(fd);
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK || sqlite3_exec(db.get(), gameTableSchema().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        db.reset();
        std::remove(path.c_str());
        throw cannotCreateFile(path);
    }
    return db;
}

} // namespace

void createGameTable(const std::string& path) { createFile(path); }

void writeGameTable(const std::string& path, const std::vector<GameRecordTexts>& records)
{
    constexpr std::size_t FieldCount = std::size(FieldWidths);
    Database db = createFile(path);
    const auto failed = [&] {
        const Error error("Cannot write " + path + ": " + sqlite3_errmsg(db.get()));
        db.reset();
        std::remove(path.c_str());
        return error;
    };
    std::string sql = "INSERT INTO games (" + std::string(FieldNames[0]);
    for (std::size_t i = 1; i < FieldCount; ++i)
        sql += std::string(", ") + FieldNames[i];
    sql += ") VALUES (?1";
    for (std::size_t i = 2; i <= FieldCount; ++i)
        sql += ", ?" + std::to_string(i);
    sql += ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_exec(db.get(), "PRAGMA synchronous=FULL; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
        throw failed();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(raw, sqlite3_finalize);
    for (const auto& record : records) {
        for (std::size_t i = 0; i < FieldCount; ++i) {
            std::string value = record[i];
            if (static_cast<Field>(i) == Field::Romtype)
                value.erase(value.find_last_not_of(' ') + 1);
            const int bound = value.empty() ? sqlite3_bind_null(raw, static_cast<int>(i) + 1)
                                            : sqlite3_bind_text(raw, static_cast<int>(i) + 1, value.data(),
                                                                static_cast<int>(value.size()), SQLITE_TRANSIENT);
            if (bound != SQLITE_OK)
                throw failed();
        }
        if (sqlite3_step(raw) != SQLITE_DONE)
            throw failed();
        sqlite3_reset(raw);
    }
    // The commit syncs the file (synchronous=FULL).
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failed();
}

std::optional<std::string> storedValue(Field field, const std::string& value)
{
    std::string stored = cut(value, static_cast<std::size_t>(FieldWidths[static_cast<int>(field)]));
    if (field == Field::Romtype)
        stored.erase(stored.find_last_not_of(' ') + 1);
    if (stored.empty())
        return std::nullopt;
    return stored;
}

void SqliteGameTable::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteGameTable::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

void SqliteGameTable::checkLayout(const std::string& path)
{
    // SQLite opens any file; reading the schema is the first thing that tells a table from the rest.
    const Error notGameTable(path + " is not a game table");
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT name, pk FROM pragma_table_info('games') ORDER BY cid";
    if (sqlite3_prepare_v2(database(), sql, -1, &raw, nullptr) != SQLITE_OK)
        failToOpen(path);
    const Statement columns(raw);
    std::vector<std::pair<std::string, bool>> found;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        found.emplace_back(name ? name : "", sqlite3_column_int(raw, 1) == 1);
    }
    if (rc != SQLITE_DONE)
        failToOpen(path);
    // A table from before records had an id of their own lacks the leading id column.
    const bool withId = !found.empty() && found.front() == std::pair<std::string, bool>("id", true);
    if (found.size() != FieldCount + (withId ? 1 : 0))
        throw notGameTable;
    for (std::size_t i = 0; i < FieldCount; ++i)
        if (found[i + (withId ? 1 : 0)].first != FieldNames[i])
            throw notGameTable;
    if (!withId)
        giveRecordsIds();
}

void SqliteGameTable::failToOpen(const std::string& path) const
{
    switch (sqlite3_errcode(database()) & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: throw TableInUse();
    case SQLITE_CORRUPT: throw Error(path + " is damaged");
    default: throw Error(path + " is not a game table");
    }
}

void SqliteGameTable::giveRecordsIds()
{
    // Each record keeps its rowid as its id, so ties in key order stay as they were.
    std::string columns;
    for (const char* name : FieldNames)
        columns += std::string(", ") + name;
    const std::string sql = "BEGIN IMMEDIATE;\n" + schemaOf("games_with_ids") + "INSERT INTO games_with_ids (id" +
                            columns + ") SELECT rowid" + columns +
                            " FROM games;\nDROP TABLE games;\nALTER TABLE games_with_ids RENAME TO games;\n" +
                            KeyIndexSql + "COMMIT;";
    if (sqlite3_exec(database(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        const Error error(sqlite3_errmsg(database()));
        const int code = sqlite3_errcode(database()) & 0xFF;
        sqlite3_exec(database(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (code == SQLITE_BUSY)
            throw TableInUse();
        throw error;
    }
}

} // namespace fern

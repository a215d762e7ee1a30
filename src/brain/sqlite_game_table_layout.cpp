#include "brain/sqlite_game_table.h"

#include "core/error.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace fern {

namespace {

/// The first `width` bytes of `value`, backed off to the start of a UTF-8 character the cut would
/// split. Bytes that do not form UTF-8 are cut where the width says.
std::string cut(const std::string& value, std::size_t width)
{
    if (value.size() <= width)
        return value;
    for (std::size_t back = 1; back <= 3 && back <= width; ++back) {
        const auto lead = static_cast<unsigned char>(value[width - back]);
        if ((lead & 0xC0) == 0x80)
            continue; // a continuation byte: the character starts further back
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        return value.substr(0, length > back ? width - back : width);
    }
    return value.substr(0, width);
}

} // namespace

const std::string& gameTableSchema()
{
    static const std::string schema = [] {
        std::string columns;
        for (const char* name : FieldNames)
            columns += (columns.empty() ? "" : ", ") + std::string(name) + " TEXT";
        return "CREATE TABLE games (" + columns + ");\nCREATE INDEX games_by_mediumname ON games (Mediumname);\n";
    }();
    return schema;
}

void createGameTable(const std::string& path)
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
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK || sqlite3_exec(db.get(), gameTableSchema().c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::remove(path.c_str());
        throw cannotCreateFile(path);
    }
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

void SqliteGameTable::checkLayout(const std::string& path) const
{
    // SQLite opens any file; reading the schema is the first thing that tells a table from the rest.
    const Error notGameTable(path + " is not a game table");
    sqlite3_stmt* raw = nullptr;
    const char* sql = "SELECT name FROM pragma_table_info('games') ORDER BY cid";
    if (sqlite3_prepare_v2(database(), sql, -1, &raw, nullptr) != SQLITE_OK)
        throw notGameTable;
    const Statement columns(raw);
    std::size_t count = 0;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (count >= FieldCount || !name || std::string(name) != FieldNames[count])
            throw notGameTable;
        ++count;
    }
    if (rc != SQLITE_DONE || count != FieldCount)
        throw notGameTable;
}

} // namespace fern

/*
 * Keeps the play history in SQLite: files, launches, and a table tying each launch to the files it
 * used. open makes the tables and, if the file is damaged, moves it aside and tries once more.
 * launched and setFavourite run inside Impl::transaction and turn each medium into a file row
 * through fileOf. ended updates one launch row, and files and recent read one grouped query. After
 * open, every SQLite failure goes through Impl::fail and becomes a HistoryFailure.
 */
#include "library/play_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <type_traits>
#include <utility>

#include <sys/stat.h>

namespace fern::library {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// A NULL library_id marks a file the library does not know. counted is 0 only for a launch that
// ended() judged a failed start, and StatsSelect's join then leaves it out. AUTOINCREMENT never
// reuses an id, so max(l.id) always names the latest launch.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS history_files(
    id INTEGER PRIMARY KEY,
    library_id INTEGER,
    path BLOB NOT NULL,
    size INTEGER NOT NULL,
    modified INTEGER NOT NULL,
    sha1 TEXT NOT NULL DEFAULT '',
    favourite INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS history_files_library ON history_files(library_id);
CREATE INDEX IF NOT EXISTS history_files_path ON history_files(path);
CREATE INDEX IF NOT EXISTS history_files_sha1 ON history_files(sha1);
CREATE TABLE IF NOT EXISTS history_launches(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    started INTEGER NOT NULL,
    run_ms INTEGER,
    counted INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS history_media(
    launch INTEGER NOT NULL,
    file INTEGER NOT NULL,
    PRIMARY KEY(launch, file));
CREATE INDEX IF NOT EXISTS history_media_file ON history_media(file);
)";

// Each file with its counted launches: the newest launch's time (SQLite takes a bare column from
// the row of the one max()), how many, how long.
constexpr const char* StatsSelect = R"(
SELECT f.path, coalesce(f.library_id, 0), f.sha1, f.favourite, max(l.id), l.started, count(l.id),
       coalesce(sum(l.run_ms), 0)
FROM history_files f
LEFT JOIN history_media m ON m.file = f.id
LEFT JOIN history_launches l ON l.id = m.launch AND l.counted = 1
GROUP BY f.id
)";

// open turns on extended result codes, so the low byte is masked off to get the primary code; an
// extended corrupt code then still counts as damage.
bool damaged(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

bool exists(const std::string& path)
{
    struct stat st {};
    // lstat counts a dangling symlink as present, so moveAside never overwrites it and fileOf does
    // not treat its SHA1 row as moved.
    return ::lstat(path.c_str(), &st) == 0;
}

/// Moves the damaged file and whatever journal lies beside it to a free name beside it, so that a
/// journal never rolls into the new file.
std::string moveAside(const std::string& path)
{
    // Tries path.damaged, then path.damaged-1, path.damaged-2 and so on, until a name is free.
    std::string aside = path + ".damaged";
    for (int n = 1; exists(aside); ++n)
        aside = path + ".damaged-" + std::to_string(n);
    // An empty result tells open that the database itself could not be moved. Journal renames
    // below are best effort and their results are ignored.
    if (std::rename(path.c_str(), aside.c_str()) != 0)
        return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        if (exists(path + suffix))
            std::rename((path + suffix).c_str(), (aside + suffix).c_str());
    return aside;
}

} // namespace

struct PlayHistory::Impl {
    Db db;
    std::string path;

    [[noreturn]] void fail() const
    {
        throw HistoryFailure("The play history in " + path + " cannot be written: " + sqlite3_errmsg(db.get()));
    }

    class Statement {
    public:
        // A failed prepare throws, so every Statement holds a prepared statement.
        Statement(const Impl& owner, const char* sql) : m_owner(owner)
        {
            sqlite3_stmt* raw = nullptr;
            if (sqlite3_prepare_v2(owner.db.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
                owner.fail();
            m_statement.reset(raw);
        }
        Statement& bind(int index, std::int64_t value)
        {
            sqlite3_bind_int64(m_statement.get(), index, value);
            return *this;
        }
        Statement& bind(int index, const std::string& bytes, bool blob = false)
        {
            // Paths must be bound as blobs. SQLite never finds a blob equal to text, and the path
            // column stores blobs. SQLITE_TRANSIENT makes SQLite copy the bytes, so temporary
            // strings may be passed.
            if (blob)
                sqlite3_bind_blob64(m_statement.get(), index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            else
                sqlite3_bind_text64(m_statement.get(), index, bytes.data(), bytes.size(), SQLITE_TRANSIENT,
                                    SQLITE_UTF8);
            return *this;
        }
        /// True while a row is there.
        bool step()
        {
            const int rc = sqlite3_step(m_statement.get());
            // SQLITE_BUSY after the busy timeout, like any other error, throws.
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                m_owner.fail();
            return rc == SQLITE_ROW;
        }
        std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement.get(), column); }
        bool isNull(int column) const { return sqlite3_column_type(m_statement.get(), column) == SQLITE_NULL; }
        std::string bytes(int column) const
        {
            // This also reads TEXT columns such as sha1. NULL and empty values both come back as
            // an empty string.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement.get(), column));
            return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement.get(), column)))
                        : std::string();
        }

    private:
        const Impl& m_owner;
        std::unique_ptr<sqlite3_stmt, Finalize> m_statement;
    };

    void exec(const char* sql) const
    {
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    /// Runs `work` in one transaction that takes the write lock at once, so two launchers never
    /// deadlock upgrading a read lock.
    template <class Work> auto transaction(Work work)
    {
        exec("BEGIN IMMEDIATE");
        try {
            // if constexpr keeps a void work from needing a result variable, so one template
            // serves both kinds.
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                exec("COMMIT");
            } else {
                auto result = work();
                exec("COMMIT");
                return result;
            }
        } catch (...) {
            // ROLLBACK's own result is ignored so that the original exception is the one rethrown.
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    /// The history's row of `medium`, brought up to date, made when the history does not know it:
    /// the library's row; else the same path (a disk a game saved on keeps its history); else the
    /// same SHA1 at a path that has gone (the file moved).
    std::int64_t fileOf(const PlayedMedium& medium)
    {
        std::optional<std::int64_t> id;
        if (medium.libraryId > 0) {
            Statement byLibrary(*this, "SELECT id FROM history_files WHERE library_id = ?1 LIMIT 1");
            if (byLibrary.bind(1, medium.libraryId).step())
                id = byLibrary.integer(0);
        }
        // The path lookup binds as a blob to match stored paths. The oldest matching row wins.
        if (!id) {
            Statement byPath(*this, "SELECT id FROM history_files WHERE path = ?1 ORDER BY id LIMIT 1");
            if (byPath.bind(1, medium.path, true).step())
                id = byPath.integer(0);
        }
        // Only a row whose recorded path no longer exists is taken over. Two live copies with one
        // SHA1 therefore keep separate histories, and the oldest vanished row wins.
        if (!id && !medium.sha1.empty()) {
            Statement bySha1(*this, "SELECT id, path FROM history_files WHERE sha1 = ?1 ORDER BY id");
            bySha1.bind(1, medium.sha1);
            while (!id && bySha1.step())
                if (!exists(bySha1.bytes(1)))
                    id = bySha1.integer(0);
        }
        if (!id) {
            // nullif stores a libraryId of 0 as NULL, so the library_id lookup never matches it.
            Statement insert(*this, "INSERT INTO history_files(library_id, path, size, modified, sha1) "
                                    "VALUES (nullif(?1, 0), ?2, ?3, ?4, ?5)");
            insert.bind(1, medium.libraryId)
                .bind(2, medium.path, true)
                .bind(3, static_cast<std::int64_t>(medium.size))
                .bind(4, medium.modified)
                .bind(5, medium.sha1)
                .step();
            return sqlite3_last_insert_rowid(db.get());
        }
        // A libraryId of 0 or an empty SHA1 keeps the stored value. Path, size and time always
        // take the medium's values, following a moved file.
        Statement update(*this, "UPDATE history_files SET library_id = coalesce(nullif(?2, 0), library_id), "
                                "path = ?3, size = ?4, modified = ?5, sha1 = coalesce(nullif(?6, ''), sha1) "
                                "WHERE id = ?1");
        update.bind(1, *id)
            .bind(2, medium.libraryId)
            .bind(3, medium.path, true)
            .bind(4, static_cast<std::int64_t>(medium.size))
            .bind(5, medium.modified)
            .bind(6, medium.sha1)
            .step();
        return *id;
    }

    std::vector<PlayStats> stats(const std::string& tail) const
    {
        const std::string sql = std::string(StatsSelect) + tail;
        Statement select(*this, sql.c_str());
        std::vector<PlayStats> found;
        while (select.step()) {
            PlayStats s;
            s.path = select.bytes(0);
            s.libraryId = select.integer(1);
            s.sha1 = select.bytes(2);
            s.favourite = select.integer(3) != 0;
            // Without a counted launch, max(l.id) is NULL and the bare started column means
            // nothing, so lastPlayed becomes 0.
            s.lastPlayed = select.isNull(4) ? 0 : select.integer(5);
            s.timesPlayed = static_cast<int>(select.integer(6));
            // Truncates to whole seconds: 2999 ms gives 2 s.
            s.secondsPlayed = select.integer(7) / 1000;
            found.push_back(std::move(s));
        }
        return found;
    }
};

PlayHistory::PlayHistory() : m_impl(std::make_unique<Impl>()) {}

PlayHistory::~PlayHistory() = default;

PlayHistory::Opened PlayHistory::open(const std::string& path)
{
    Opened opened;
    // A FIFO or a device in the file's place is no history, whatever SQLite would make of it.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        opened.problem = "The play history " + path + " is no regular file.";
        return opened;
    }
    // The second attempt happens only after a damaged file was moved aside. Every path through the
    // body returns.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<PlayHistory> history(new PlayHistory);
        Impl& impl = *history->m_impl;
        impl.path = path;
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        impl.db.reset(raw);
        if (rc == SQLITE_OK) {
            // Waits up to 5 s for another launcher's lock before a statement fails with
            // SQLITE_BUSY.
            sqlite3_busy_timeout(raw, 5000);
            sqlite3_extended_result_codes(raw, 1);
            rc = sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        }
        // The schema runs in one immediate transaction, so two launchers creating the tables at
        // once do not race. Reading an existing file here is also where damage is usually found.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(raw, (std::string("BEGIN IMMEDIATE;") + Schema + "COMMIT;").c_str(), nullptr,
                              nullptr, nullptr);
        if (rc == SQLITE_OK) {
            opened.history = std::move(history);
            return opened;
        }
        // raw can be null when SQLite could not even allocate a connection; then only the code's
        // generic text is available.
        const std::string why = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        impl.db.reset();
        // Damage found on the second attempt, or any other failure, ends with a problem instead of
        // moving yet another file aside.
        if (!damaged(rc) || attempt > 0) {
            opened.problem = "The play history " + path + " cannot be opened: " + why;
            return opened;
        }
        opened.damagedMovedTo = moveAside(path);
        if (opened.damagedMovedTo.empty()) {
            opened.problem = "The play history " + path + " is damaged and cannot be moved aside: " + why;
            return opened;
        }
    }
    return opened;
}

std::int64_t PlayHistory::launched(const std::vector<PlayedMedium>& media, std::int64_t startedAt)
{
    Impl& impl = *m_impl;
    return impl.transaction([&] {
        // run_ms stays NULL and counted stays 1 until ended, so a launch whose end is never
        // recorded still counts as played.
        Impl::Statement(impl, "INSERT INTO history_launches(started) VALUES (?1)").bind(1, startedAt).step();
        const std::int64_t launch = sqlite3_last_insert_rowid(impl.db.get());
        // fileOf runs inside this transaction, so a failure there rolls back the launch too.
        // INSERT OR IGNORE records once two media that resolve to the same file row.
        for (const PlayedMedium& medium : media)
            Impl::Statement(impl, "INSERT OR IGNORE INTO history_media(launch, file) VALUES (?1, ?2)")
                .bind(1, launch)
                .bind(2, impl.fileOf(medium))
                .step();
        return launch;
    });
}

void PlayHistory::ended(std::int64_t launch, std::chrono::milliseconds run, bool failed)
{
    // A negative run is stored as 0.
    const std::int64_t ms = std::max<std::int64_t>(run.count(), 0);
    // A failed launch within FailedStartWithin gets counted 0: failing after 1200 ms is not
    // counted, while failing after 5000 ms is. An unknown launch id updates nothing and raises no
    // error.
    Impl::Statement(*m_impl, "UPDATE history_launches SET run_ms = ?2, counted = ?3 WHERE id = ?1")
        .bind(1, launch)
        .bind(2, ms)
        .bind(3, failed && run < FailedStartWithin ? 0 : 1)
        .step();
}

void PlayHistory::setFavourite(const PlayedMedium& medium, bool favourite)
{
    Impl& impl = *m_impl;
    // fileOf may create the row, so starring a never-played file makes it appear in files().
    impl.transaction([&] {
        Impl::Statement(impl, "UPDATE history_files SET favourite = ?2 WHERE id = ?1")
            .bind(1, impl.fileOf(medium))
            .bind(2, favourite ? 1 : 0)
            .step();
    });
}

std::vector<PlayStats> PlayHistory::files() const
{
    // max(l.id) IS NULL sorts false before true. Launched files come first, newest launch first,
    // then the rest in row order.
    return m_impl->stats("ORDER BY max(l.id) IS NULL, max(l.id) DESC, f.id");
}

std::vector<PlayStats> PlayHistory::recent(std::size_t count) const
{
    // HAVING drops files with no counted launch. count is formatted as digits, so only a number
    // enters the SQL.
    return m_impl->stats("HAVING max(l.id) IS NOT NULL ORDER BY max(l.id) DESC LIMIT " + std::to_string(count));
}

} // namespace fern::library

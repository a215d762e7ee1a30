#include "library/library_store.h"

#include "library/game_name.h"
#include "library/mapper_guess.h"
#include "options/switches.h"
#include "platform/software_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern::library {
namespace {

constexpr int SchemaVersion = 1;
/// How long a write waits for another launcher that holds the file.
constexpr int BusyMilliseconds = 5000;
/// Files judged between two commits of a scan: what a kill can cost.
constexpr std::size_t FilesPerCommit = 256;

const char* const Schema = R"(
CREATE TABLE IF NOT EXISTS folders (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  path BLOB NOT NULL UNIQUE,
  missing INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS files (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  folder INTEGER NOT NULL,
  path BLOB NOT NULL UNIQUE,
  size INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  sha1 TEXT NOT NULL,
  kind INTEGER NOT NULL,
  entry BLOB NOT NULL,
  savesLost INTEGER NOT NULL,
  guessedMapper TEXT NOT NULL,
  setKey BLOB,
  disk INTEGER NOT NULL,
  title BLOB NOT NULL,
  company BLOB NOT NULL,
  year BLOB NOT NULL,
  mapper TEXT NOT NULL,
  inDatabase INTEGER NOT NULL,
  gameName BLOB NOT NULL,
  cover BLOB NOT NULL,
  missing INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS files_by_folder ON files(folder);
CREATE TABLE IF NOT EXISTS unreadable (
  path BLOB PRIMARY KEY,
  reason BLOB NOT NULL);
)";

/// An SQLite call that failed: its primary result code and message.
struct Failure : std::runtime_error {
    Failure(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

[[noreturn]] void fail(sqlite3* db)
{
    throw Failure(sqlite3_errcode(db) & 0xFF, sqlite3_errmsg(db));
}

void exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db);
}

/// A prepared statement: bind, step, read; reset before each new use.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            fail(db);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        m_index = 0;
        return *this;
    }
    // Bytes are bound as a BLOB with their length: a name that is not UTF-8 is kept as it is.
    Statement& bind(std::string_view bytes)
    {
        check(sqlite3_bind_blob64(m_statement, ++m_index, bytes.data() ? bytes.data() : "", bytes.size(),
                                  SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(std::int64_t number)
    {
        check(sqlite3_bind_int64(m_statement, ++m_index, number));
        return *this;
    }
    Statement& bindNull()
    {
        check(sqlite3_bind_null(m_statement, ++m_index));
        return *this;
    }
    /// True when a row came.
    bool step()
    {
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fail(m_db);
        return rc == SQLITE_ROW;
    }
    void run()
    {
        step();
        reset();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    std::string bytes(int column) const
    {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        return std::string(data ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
    }
    bool isNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            fail(m_db);
    }
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_index = 0;
};

/// A write transaction, rolled back unless committed. IMMEDIATE: a second launcher waits for the
/// write lock here, not halfway through.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : m_db(db) { exec(db, "BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        if (!m_committed)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit()
    {
        exec(m_db, "COMMIT");
        m_committed = true;
    }

private:
    sqlite3* m_db;
    bool m_committed = false;
};

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

std::string_view fileNameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

std::string_view folderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

/// Whether `path` lies inside the folder `folder`.
bool isInside(std::string_view path, std::string_view folder)
{
    if (folder.ends_with('/'))
        return path.starts_with(folder) && path.size() > folder.size();
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

/// A folder path as the store keeps it: without trailing slashes.
std::string normalFolder(std::string path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

/// What a game is, from the software database, its name and the Brain.
struct Identity {
    std::string title, company, year, mapper;
    bool inDatabase = false;
    std::string gameName, cover;
    bool operator==(const Identity&) const = default;
};

/// The set a disk belongs to, told by its name: its folder and set name, and its number.
struct SetPlace {
    std::optional<std::string> key;
    int disk = 0;
};

SetPlace setPlaceOf(std::string_view path, GameKind kind)
{
    if (kind != GameKind::Disk)
        return {};
    const auto set = diskOfSet(fileNameOf(path));
    if (!set)
        return {};
    return {std::string(folderOf(path)) + '/' + set->setName, set->disk};
}

/// A game's identity; `before`, when given, is what the same path gave before, whose name part
/// stays as it is.
Identity identify(std::string_view path, GameKind kind, const std::string& sha1, const std::string& guessedMapper,
                  SoftwareDatabase* database, const BrainByMediumName& brain, const Identity* before = nullptr)
{
    Identity identity;
    const std::string_view fileName = fileNameOf(path);
    if (const auto dump = database ? database->find(sha1) : std::nullopt) {
        identity.title = dump->title;
        identity.company = dump->company;
        identity.year = dump->year;
        if (kind == GameKind::Cartridge)
            identity.mapper = dump->type;
        identity.inDatabase = true;
    } else if (before && !before->inDatabase) {
        identity = *before;
    } else {
        // A set's disk is named for its set: "Game (Disk 1 of 2)" is the game "Game".
        const auto set = kind == GameKind::Disk ? diskOfSet(fileName) : std::nullopt;
        auto named = readDumpSetName(set ? std::string_view(set->setName) : fileName);
        identity.title = std::move(named.title);
        identity.company = std::move(named.company);
        identity.year = std::move(named.year);
        if (kind == GameKind::Cartridge)
            identity.mapper = guessedMapper;
    }
    identity.gameName.clear();
    identity.cover.clear();
    if (brain) {
        if (auto entry = brain(std::string(fileName))) {
            identity.gameName = std::move(entry->gameName);
            identity.cover = std::move(entry->cover);
        }
    }
    return identity;
}

/// Binds the identity's columns in the order title, company, year, mapper, inDatabase, gameName, cover.
Statement& bindIdentity(Statement& statement, const Identity& identity)
{
    return statement.bind(identity.title)
        .bind(identity.company)
        .bind(identity.year)
        .bind(identity.mapper)
        .bind(std::int64_t{identity.inDatabase})
        .bind(identity.gameName)
        .bind(identity.cover);
}

/// A file row as a scan needs it.
struct KnownFile {
    std::int64_t id = 0;
    std::int64_t folder = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::string sha1;
    GameKind kind = GameKind::Cartridge;
    std::string guessedMapper;
    Identity identity;
    bool missing = false;
};

/// What a batch of a scan writes for one file that was read.
struct FileWrite {
    std::int64_t id = 0; ///< the row kept (same path, or a file moved here); 0 for a new row
    std::int64_t folder = 0;
    ScannedGame game;
    std::string guessedMapper;
    Identity identity;
};

} // namespace

struct LibraryStore::Impl {
    std::string path;
    Database db;
    bool inMemory = false;
    std::string problem;

    /// Runs `change` in one transaction; when the file cannot take it (read-only, disk full,
    /// gone), the library moves into memory with the file's last committed content and the
    /// change is made there. The change must only touch the database.
    template <class Change> bool write(Change&& change)
    {
        for (;;) {
            try {
                Transaction transaction(db.get());
                change();
                transaction.commit();
                return true;
            } catch (const Failure& failure) {
                if (inMemory) {
                    problem = "The library could not be changed: " + std::string(failure.what());
                    return false;
                }
                toMemory(failure.what());
            }
        }
    }

    /// Keeps working in memory from now on, with what the file holds (when it can be read).
    void toMemory(const std::string& reason)
    {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Database memory(raw);
        if (db) {
            if (sqlite3_backup* backup = sqlite3_backup_init(memory.get(), "main", db.get(), "main")) {
                sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
            }
        }
        db = std::move(memory);
        inMemory = true;
        try {
            makeSchema();
        } catch (const Failure&) {
            // A copy that is no library of ours: an empty one.
            db.reset();
            sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            db.reset(raw);
            makeSchema();
        }
        problem = "The library file " + path + " cannot be written (" + reason +
                  "); the library is kept in memory until the launcher ends.";
    }

    std::int64_t schemaVersion()
    {
        Statement version(db.get(), "PRAGMA user_version");
        version.step();
        return version.integer(0);
    }

    void makeSchema()
    {
        // Each read of the version ends before the write begins: a connection still reading an
        // older state cannot take the write lock, and SQLite says so without waiting (two
        // openings of a new file at once, the library's and the play history's).
        if (const auto found = schemaVersion(); found > SchemaVersion)
            throw Failure(SQLITE_READONLY, "it was made by a newer version of the launcher");
        else if (found == SchemaVersion)
            return;
        Transaction transaction(db.get());
        // The other opening may have made it while this one waited for the lock.
        if (schemaVersion() == SchemaVersion)
            return;
        exec(db.get(), Schema);
        exec(db.get(), ("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
        transaction.commit();
    }

    std::vector<LibraryFolder> folders()
    {
        std::vector<LibraryFolder> result;
        Statement select(db.get(), "SELECT path, missing FROM folders ORDER BY id");
        while (select.step())
            result.push_back({select.bytes(0), select.integer(1) != 0});
        return result;
    }

    std::vector<std::pair<std::int64_t, std::string>> folderIds()
    {
        std::vector<std::pair<std::int64_t, std::string>> result;
        Statement select(db.get(), "SELECT id, path FROM folders ORDER BY id");
        while (select.step())
            result.emplace_back(select.integer(0), select.bytes(1));
        return result;
    }

    std::unordered_map<std::string, KnownFile> knownFiles()
    {
        std::unordered_map<std::string, KnownFile> known;
        Statement select(db.get(), "SELECT path, id, folder, size, modified, sha1, kind, guessedMapper, title, company, "
                                   "year, mapper, inDatabase, gameName, cover, missing FROM files");
        while (select.step()) {
            KnownFile file{select.integer(1), select.integer(2), select.integer(3), select.integer(4), select.bytes(5),
                           static_cast<GameKind>(select.integer(6)), select.bytes(7),
                           Identity{select.bytes(8), select.bytes(9), select.bytes(10), select.bytes(11),
                                    select.integer(12) != 0, select.bytes(13), select.bytes(14)},
                           select.integer(15) != 0};
            known.emplace(select.bytes(0), std::move(file));
        }
        return known;
    }

    void rescan(const Sha1& sha1, SoftwareDatabase* database, const BrainByMediumName& brain,
                const std::function<void(ScanProgress)>& progress, const std::atomic<bool>& cancel);
};

LibraryStore::LibraryStore() : m_impl(std::make_unique<Impl>()) {}
LibraryStore::~LibraryStore() = default;

namespace {

/// A name beside `path` that neither the file nor its journal files take.
std::string freeNameBeside(const std::string& path)
{
    for (int n = 1;; ++n) {
        std::string name = path + ".damaged";
        if (n > 1)
            name += '-' + std::to_string(n);
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 && ::lstat((name + "-wal").c_str(), &st) != 0)
            return name;
    }
}

/// Moves `from` to `to` unless something is at `to` already.
bool moveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0;
    if (errno == EEXIST)
        return false;
    // A file system without hard links: the name was free a moment ago.
    struct stat st {};
    return ::lstat(to.c_str(), &st) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

/// Whether the open file is a readable SQLite database that passes its quick check.
bool looksSound(sqlite3* db)
{
    try {
        Statement check(db, "PRAGMA quick_check");
        return check.step() && check.bytes(0) == "ok" && !check.step();
    } catch (const Failure& failure) {
        if (failure.code == SQLITE_CORRUPT || failure.code == SQLITE_NOTADB)
            return false;
        throw;
    }
}

} // namespace

LibraryStore::Opened LibraryStore::open(const std::string& path)
{
    Opened opened;
    opened.store.reset(new LibraryStore());
    Impl& impl = *opened.store->m_impl;
    impl.path = path;
    const auto openFile = [&] {
        sqlite3* raw = nullptr;
        // NOMUTEX: one store is used by one thread at a time, so SQLite need not lock each call.
        const int rc = sqlite3_open_v2(path.c_str(), &raw,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        impl.db.reset(raw);
        if (rc != SQLITE_OK)
            fail(impl.db.get());
        sqlite3_busy_timeout(impl.db.get(), BusyMilliseconds);
    };
    try {
        // A FIFO or a device in the file's place is no library, whatever SQLite would make of it.
        if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            throw Failure(SQLITE_CANTOPEN, "not a regular file");
        openFile();
        if (!looksSound(impl.db.get())) {
            impl.db.reset();
            const std::string aside = freeNameBeside(path);
            if (!moveWithoutReplacing(path, aside))
                throw Failure(SQLITE_CANTOPEN, "it is damaged and cannot be moved aside: " + std::string(std::strerror(errno)));
            // Its journals belong to it: left behind, they would be read into the new file.
            for (const char* journal : {"-wal", "-shm", "-journal"})
                if (::rename((path + journal).c_str(), (aside + journal).c_str()) != 0 && errno != ENOENT)
                    ::unlink((path + journal).c_str());
            opened.damagedMovedTo = aside;
            openFile();
        }
        if (sqlite3_db_readonly(impl.db.get(), "main") == 1)
            throw Failure(SQLITE_READONLY, "it is read-only");
        // WAL: readers never wait for a scan's commits, and a commit needs no sync of the file.
        // SQLite's busy wait does not cover this change, which another opening of a new file may
        // hold up for a moment: it is tried again within the same wait.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyMilliseconds);;) {
            try {
                exec(impl.db.get(), "PRAGMA journal_mode = WAL");
                break;
            } catch (const Failure& failure) {
                if ((failure.code & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        exec(impl.db.get(), "PRAGMA synchronous = NORMAL");
        impl.makeSchema();
        // A write transaction now, so a file whose journal cannot be made is found at open.
        impl.write([&] { exec(impl.db.get(), "UPDATE folders SET missing = missing WHERE 0"); });
    } catch (const Failure& failure) {
        impl.toMemory(failure.what());
    }
    opened.problem = impl.problem;
    return opened;
}

std::string LibraryStore::problem() const { return m_impl->problem; }

std::vector<LibraryFolder> LibraryStore::folders() const
{
    try {
        return m_impl->folders();
    } catch (const Failure& failure) {
        m_impl->problem = "The library cannot be read: " + std::string(failure.what());
        return {};
    }
}

bool LibraryStore::addFolder(const std::string& given)
{
    const std::string path = normalFolder(given);
    bool added = false;
    m_impl->write([&] {
        Statement insert(m_impl->db.get(), "INSERT OR IGNORE INTO folders (path) VALUES (?)");
        insert.bind(path).step();
        added = sqlite3_changes(m_impl->db.get()) > 0;
    });
    return added;
}

void LibraryStore::removeFolder(const std::string& given)
{
    const std::string path = normalFolder(given);
    Impl& impl = *m_impl;
    impl.write([&] {
        const auto folders = impl.folderIds();
        const auto gone = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return f.second == path; });
        if (gone == folders.end())
            return;
        // Its files that another folder holds too stay, with that folder.
        std::optional<std::int64_t> outer;
        std::size_t outerLength = 0;
        for (const auto& [id, other] : folders)
            if (id != gone->first && isInside(path, other) && other.size() >= outerLength)
                outer = id, outerLength = other.size();
        if (outer) {
            Statement move(impl.db.get(), "UPDATE files SET folder = ? WHERE folder = ?");
            move.bind(*outer).bind(gone->first).step();
        } else {
            Statement forget(impl.db.get(), "DELETE FROM files WHERE folder = ?");
            forget.bind(gone->first).step();
            std::vector<std::string> unreadable;
            Statement select(impl.db.get(), "SELECT path FROM unreadable");
            while (select.step())
                if (const auto file = select.bytes(0); file == path || isInside(file, path))
                    unreadable.push_back(file);
            Statement forgetUnreadable(impl.db.get(), "DELETE FROM unreadable WHERE path = ?");
            for (const auto& file : unreadable)
                forgetUnreadable.reset().bind(file).run();
        }
        Statement remove(impl.db.get(), "DELETE FROM folders WHERE id = ?");
        remove.bind(gone->first).step();
    });
}

std::vector<LibraryGame> LibraryStore::games() const
{
    std::vector<LibraryGame> rows;
    std::vector<std::optional<std::string>> setKeys;
    std::vector<int> disks;
    try {
        sqlite3* db = m_impl->db.get();
        Statement count(db, "SELECT count(*) FROM files");
        count.step();
        const auto n = static_cast<std::size_t>(count.integer(0));
        rows.reserve(n);
        setKeys.reserve(n);
        disks.reserve(n);
        std::unordered_set<std::int64_t> missingFolders;
        Statement folders(db, "SELECT id FROM folders WHERE missing");
        while (folders.step())
            missingFolders.insert(folders.integer(0));
        // In the table's order: sorting here is faster than walking the path index.
        Statement select(db, "SELECT id, path, kind, entry, savesLost, sha1, title, company, year, mapper, inDatabase, "
                             "gameName, cover, setKey, disk, missing, folder FROM files");
        while (select.step()) {
            LibraryGame& game = rows.emplace_back();
            game.id = select.integer(0);
            game.path = select.bytes(1);
            game.fileName = fileNameOf(game.path);
            game.kind = static_cast<GameKind>(select.integer(2));
            game.entryName = select.bytes(3);
            game.savesLost = select.integer(4) != 0;
            game.sha1 = select.bytes(5);
            game.title = select.bytes(6);
            game.company = select.bytes(7);
            game.year = select.bytes(8);
            game.mapper = select.bytes(9);
            game.inSoftwareDatabase = select.integer(10) != 0;
            game.gameName = select.bytes(11);
            game.cover = select.bytes(12);
            setKeys.push_back(select.isNull(13) ? std::nullopt : std::optional(select.bytes(13)));
            disks.push_back(static_cast<int>(select.integer(14)));
            game.missing = select.integer(15) != 0 || missingFolders.contains(select.integer(16));
        }
    } catch (const Failure& failure) {
        m_impl->problem = "The library cannot be read: " + std::string(failure.what());
        return {};
    }
    // Put in path order in place (one vector of rows at a time: 100,000 of them are tens of MB).
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].path < rows[b].path; });
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Row order[i] belongs at i: follow the cycle from i, carrying row i to its place.
        std::size_t at = i;
        while (order[at] != i) {
            const std::size_t from = order[at];
            std::swap(rows[at], rows[from]);
            std::swap(setKeys[at], setKeys[from]);
            std::swap(disks[at], disks[from]);
            order[at] = at;
            at = from;
        }
        order[at] = at;
    }

    std::unordered_map<std::string_view, int> sha1Count;
    sha1Count.reserve(rows.size());
    for (const auto& game : rows)
        ++sha1Count[game.sha1];
    for (auto& game : rows)
        game.copy = sha1Count.find(game.sha1)->second > 1;

    // The disks of a set, in disk order (then path), are one row in the place of its first path.
    std::unordered_map<std::string_view, std::vector<std::size_t>> sets;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (setKeys[i])
            sets[*setKeys[i]].push_back(i);
    std::vector<bool> merged(rows.size(), false);
    for (auto& [key, members] : sets) {
        if (members.size() < 2)
            continue;
        const std::size_t place = members.front();
        std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) { return disks[a] < disks[b]; });
        LibraryGame row = rows[members.front()];
        for (const std::size_t member : members) {
            row.setPaths.push_back(rows[member].path);
            row.copy = row.copy || rows[member].copy;
            merged[member] = true;
        }
        rows[place] = std::move(row);
        merged[place] = false;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (merged[i])
            continue;
        if (kept != i)
            rows[kept] = std::move(rows[i]);
        ++kept;
    }
    rows.resize(kept);
    return rows;
}

std::vector<UnreadableFile> LibraryStore::unreadable() const
{
    std::vector<UnreadableFile> result;
    try {
        Statement select(m_impl->db.get(), "SELECT path, reason FROM unreadable ORDER BY path");
        while (select.step())
            result.push_back({select.bytes(0), select.bytes(1)});
    } catch (const Failure& failure) {
        m_impl->problem = "The library cannot be read: " + std::string(failure.what());
    }
    return result;
}

void LibraryStore::rescan(const Sha1& sha1, SoftwareDatabase* database, const BrainByMediumName& brain,
                          const std::function<void(ScanProgress)>& progress, const std::atomic<bool>& cancel)
{
    try {
        m_impl->rescan(sha1, database, brain, progress, cancel);
    } catch (const Failure& failure) {
        m_impl->problem = "The library could not be scanned: " + std::string(failure.what());
    }
}

void LibraryStore::Impl::rescan(const Sha1& sha1, SoftwareDatabase* database, const BrainByMediumName& brain,
                                const std::function<void(ScanProgress)>& progress, const std::atomic<bool>& cancel)
{
    // The database is read here once, before the workers look into it.
    if (database && database->state() != SoftwareDatabase::State::Ready)
        database = nullptr;
    const auto folderList = folderIds();
    auto known = knownFiles();
    std::vector<std::string> roots;
    for (const auto& folder : folderList)
        roots.push_back(folder.second);
    const WalkResult walk = walkFolders(roots);

    const auto ownerOf = [&](std::string_view file) {
        std::int64_t owner = 0;
        std::size_t length = 0;
        for (const auto& [id, root] : folderList)
            if (isInside(file, root) && root.size() >= length)
                owner = id, length = root.size();
        return owner;
    };
    std::unordered_set<std::string> unwalked(walk.unwalkedFolders.begin(), walk.unwalkedFolders.end());
    // A folder that holds games but now shows no file at all (the empty mount point of a drive
    // that is not there) is missing as well: its games are kept, not forgotten.
    std::unordered_set<std::int64_t> showing, holding;
    for (const auto& file : walk.files)
        showing.insert(ownerOf(file.path));
    for (const auto& file : walk.unreadable)
        showing.insert(ownerOf(file.path));
    for (const auto& [filePath, file] : known)
        holding.insert(file.folder);
    for (const auto& [id, root] : folderList)
        if (holding.contains(id) && !showing.contains(id))
            unwalked.insert(root);
    std::unordered_set<std::string_view> present; // into walk.files
    std::unordered_set<std::string> unreadableNow;
    for (const auto& file : walk.unreadable)
        unreadableNow.insert(file.path);
    const auto underUnwalked = [&](std::string_view file) {
        for (std::string_view folder = folderOf(file); !folder.empty(); folder = folderOf(folder))
            if (unwalked.contains(std::string(folder)))
                return true;
        return false;
    };

    // Size and time decide: only a new or changed file is read.
    std::vector<FoundFile> toRead;
    for (const auto& file : walk.files) {
        present.insert(file.path);
        const auto it = known.find(file.path);
        if (it == known.end() || it->second.size != static_cast<std::int64_t>(file.size) ||
            it->second.modified != file.modified)
            toRead.push_back(file);
    }
    // Rows whose file has gone from a folder that was walked: a file read now with the same SHA1
    // is the same game moved, and keeps its row.
    std::multimap<std::string, std::string> goneBySha1; // to the path it had
    std::unordered_set<std::int64_t> gone;
    for (const auto& [filePath, file] : known) {
        if (present.contains(filePath) || unreadableNow.contains(filePath) || underUnwalked(filePath))
            continue;
        gone.insert(file.id);
        goneBySha1.emplace(file.sha1, filePath);
    }

    ScanProgress done{walk.files.size() - toRead.size(), walk.files.size()};
    if (progress)
        progress(done);
    std::mutex databaseLock;
    const Inspect guess = [&](const ScannedGame& game, std::string_view payload) -> std::string {
        if (game.kind != GameKind::Cartridge || payload.size() <= switches::LargestPlainRom)
            return {};
        if (database) {
            const std::lock_guard lock(databaseLock);
            if (database->find(game.sha1))
                return {};
        }
        const auto item = guessMapper(payload);
        return item ? std::string(openMsxMapperName(*item)) : std::string();
    };

    std::vector<UnreadableFile> unreadableRead;
    std::unordered_set<std::string> failedKnown; // known files that were read now and failed
    for (std::size_t start = 0; start < toRead.size() && !cancel; start += FilesPerCommit) {
        const auto batch = std::span(toRead).subspan(start, std::min(FilesPerCommit, toRead.size() - start));
        auto judged = judgeFiles(batch, sha1, 0, &cancel, guess);
        std::vector<FileWrite> writes;
        std::vector<UnreadableFile> failures;
        std::vector<std::string> settled; // known paths whose rows this batch writes
        for (std::size_t i = 0; i < judged.size(); ++i) {
            if (!judged[i].judged)
                continue;
            ++done.done;
            if (!judged[i].game) {
                if (!judged[i].reason.empty())
                    failures.push_back({batch[i].path, std::move(judged[i].reason)});
                if (known.contains(batch[i].path))
                    failedKnown.insert(batch[i].path);
                continue;
            }
            FileWrite write{0, ownerOf(batch[i].path), std::move(*judged[i].game), std::move(judged[i].note), {}};
            if (const auto it = known.find(write.game.path); it != known.end()) {
                write.id = it->second.id;
                settled.push_back(write.game.path);
            } else if (const auto moved = goneBySha1.find(write.game.sha1); moved != goneBySha1.end()) {
                write.id = known.at(moved->second).id;
                gone.erase(write.id);
                settled.push_back(moved->second);
                goneBySha1.erase(moved);
            }
            write.identity = identify(write.game.path, write.game.kind, write.game.sha1, write.guessedMapper, database, brain);
            writes.push_back(std::move(write));
        }
        this->write([&] {
            Statement update(db.get(), "UPDATE files SET folder = ?, path = ?, size = ?, modified = ?, sha1 = ?, kind = ?, "
                                       "entry = ?, savesLost = ?, guessedMapper = ?, setKey = ?, disk = ?, title = ?, "
                                       "company = ?, year = ?, mapper = ?, inDatabase = ?, gameName = ?, cover = ?, "
                                       "missing = 0 WHERE id = ?");
            // Another launcher may have put the path in meanwhile: its row is taken over.
            Statement insert(db.get(), "INSERT INTO files (folder, path, size, modified, sha1, kind, entry, savesLost, "
                                       "guessedMapper, setKey, disk, title, company, year, mapper, inDatabase, gameName, "
                                       "cover) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                       "ON CONFLICT(path) DO UPDATE SET folder = excluded.folder, size = excluded.size, "
                                       "modified = excluded.modified, sha1 = excluded.sha1, kind = excluded.kind, "
                                       "entry = excluded.entry, savesLost = excluded.savesLost, "
                                       "guessedMapper = excluded.guessedMapper, setKey = excluded.setKey, "
                                       "disk = excluded.disk, title = excluded.title, company = excluded.company, "
                                       "year = excluded.year, mapper = excluded.mapper, inDatabase = excluded.inDatabase, "
                                       "gameName = excluded.gameName, cover = excluded.cover, missing = 0");
            Statement readable(db.get(), "DELETE FROM unreadable WHERE path = ?");
            Statement unreadable(db.get(), "INSERT OR REPLACE INTO unreadable (path, reason) VALUES (?, ?)");
            Statement lost(db.get(), "UPDATE files SET missing = 1 WHERE path = ?");
            for (const auto& w : writes) {
                // A moved file whose new path another launcher took already: that row wins.
                const bool existing = w.id != 0;
                Statement& statement = existing ? update : insert;
                const auto set = setPlaceOf(w.game.path, w.game.kind);
                statement.reset()
                    .bind(w.folder)
                    .bind(w.game.path)
                    .bind(static_cast<std::int64_t>(w.game.size))
                    .bind(w.game.modified)
                    .bind(w.game.sha1)
                    .bind(static_cast<std::int64_t>(w.game.kind))
                    .bind(w.game.entryName)
                    .bind(std::int64_t{w.game.savesLost})
                    .bind(w.guessedMapper);
                if (set.key)
                    statement.bind(*set.key);
                else
                    statement.bindNull();
                bindIdentity(statement.bind(std::int64_t{set.disk}), w.identity);
                if (existing)
                    statement.bind(w.id);
                statement.run();
                readable.reset().bind(w.game.path).run();
            }
            for (const auto& failure : failures) {
                unreadable.reset().bind(failure.path).bind(failure.reason).run();
                lost.reset().bind(failure.path).run();
            }
        });
        for (const auto& path : settled)
            known.erase(path);
        for (auto& failure : failures)
            unreadableRead.push_back(std::move(failure));
        if (progress)
            progress(done);
    }
    if (cancel)
        return;

    // The scan is whole: folders that could not be walked are missing, rows whose file has gone
    // are forgotten, and every row's identity follows the database and the Brain as they are now.
    std::vector<std::pair<std::int64_t, bool>> folderMissing;
    for (const auto& [id, root] : folderList)
        folderMissing.emplace_back(id, unwalked.contains(root));
    struct Refresh {
        std::int64_t id;
        Identity identity;
    };
    std::vector<Refresh> refreshed;
    std::vector<std::int64_t> nowMissing, nowPresent;
    std::vector<std::pair<std::int64_t, std::int64_t>> reowned; // a folder added inside another takes its files
    for (const auto& [filePath, file] : known) {
        if (gone.contains(file.id))
            continue;
        if (const auto owner = ownerOf(filePath); owner != 0 && owner != file.folder)
            reowned.emplace_back(file.id, owner);
        const bool here = present.contains(filePath) && !failedKnown.contains(filePath);
        if (here == file.missing)
            (here ? nowPresent : nowMissing).push_back(file.id);
        auto identity = identify(filePath, file.kind, file.sha1, file.guessedMapper, database, brain, &file.identity);
        if (!(identity == file.identity))
            refreshed.push_back({file.id, std::move(identity)});
    }
    std::vector<UnreadableFile> allUnreadable = walk.unreadable;
    allUnreadable.insert(allUnreadable.end(), unreadableRead.begin(), unreadableRead.end());
    write([&] {
        Statement folder(db.get(), "UPDATE folders SET missing = ? WHERE id = ? AND missing <> ?");
        for (const auto& [id, missing] : folderMissing)
            folder.reset().bind(std::int64_t{missing}).bind(id).bind(std::int64_t{missing}).run();
        Statement forget(db.get(), "DELETE FROM files WHERE id = ?");
        for (const auto id : gone)
            forget.reset().bind(id).run();
        Statement owner(db.get(), "UPDATE files SET folder = ? WHERE id = ?");
        for (const auto& [id, folder] : reowned)
            owner.reset().bind(folder).bind(id).run();
        Statement mark(db.get(), "UPDATE files SET missing = ? WHERE id = ?");
        for (const auto id : nowMissing)
            mark.reset().bind(std::int64_t{1}).bind(id).run();
        for (const auto id : nowPresent)
            mark.reset().bind(std::int64_t{0}).bind(id).run();
        Statement identity(db.get(), "UPDATE files SET title = ?, company = ?, year = ?, mapper = ?, inDatabase = ?, "
                                     "gameName = ?, cover = ? WHERE id = ?");
        for (const auto& r : refreshed)
            bindIdentity(identity.reset(), r.identity).bind(r.id).run();
        exec(db.get(), "DELETE FROM unreadable");
        Statement unreadable(db.get(), "INSERT OR REPLACE INTO unreadable (path, reason) VALUES (?, ?)");
        for (const auto& file : allUnreadable)
            unreadable.reset().bind(file.path).bind(file.reason).run();
    });
}

} // namespace fern::library

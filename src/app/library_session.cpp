/*
 * Runs the game library's work on one worker thread of its own. Each request from the window
 * (start, add or remove a folder, rescan, favourite, refresh) is queued as a job that gets the
 * open store; the thread is started by the first job, opens the store itself and then takes jobs
 * one at a time in order. Everything meant for the form goes back through `m_post`, so the form is
 * only touched on the event loop, and an error is shown by throwing from the posted handler.
 * `m_cancel` is shared with a running scan, and `m_toldProblem` keeps one store problem from being
 * told twice.
 */
#include "app/library_session.h"

#include "core/error.h"
#include "options/save_states.h"

#include <malloc.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>

namespace fern {

using library::LibraryStore;

namespace {

/// Progress is shown at most this often: the window repaints its status line, no more.
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

} // namespace

LibrarySession::LibrarySession(GameLibrary& form, Setup setup, Post post)
    : m_form(form), m_setup(std::move(setup)), m_post(std::move(post))
{
    // The form calls back into this session through its host; the destructor clears it again
    // before anything else.
    m_form.setHost(this);
}

LibrarySession::~LibrarySession()
{
    // Cleared first, so that the form sends no new request while the worker is being stopped.
    m_form.setHost(nullptr);
    {
        std::lock_guard lock(m_mutex);
        // Once set, `enqueue` drops every new job and `run` returns at its next wait, even with
        // jobs still queued.
        m_stopping = true;
        m_jobs.clear();
    }
    // Stops a scan under way, which would otherwise run to its end before the join below returns.
    m_cancel = true;
    m_wake.notify_all();
    // The jobs hold `this` and the form, so the thread has to end before any member is destroyed.
    if (m_thread.joinable())
        m_thread.join();
}

void LibrarySession::start(std::vector<std::string> folders)
{
    // The stored games are shown before the scan begins, so the window fills from the file at once
    // and the scan only updates it.
    enqueue([this, folders = std::move(folders)](LibraryStore& store) {
        for (const std::string& folder : folders)
            store.addFolder(folder);
        showFolders(store);
        showGames(store);
        scan(store);
    });
}

void LibrarySession::addFolder(const std::string& path)
{
    enqueue([this, path](LibraryStore& store) {
        // When the store reports that the folder was not added, nothing is shown and nothing is
        // scanned.
        if (!store.addFolder(path))
            return;
        showFolders(store);
        scan(store);
    });
}

void LibrarySession::removeFolder(const std::string& path)
{
    // A scan under way would put the folder's games back.
    m_cancel = true;
    // The flag is set at once on the caller's thread, while `run` clears it only when it takes the
    // next job, so this removal itself is never cancelled.
    enqueue([this, path](LibraryStore& store) {
        store.removeFolder(path);
        showFolders(store);
        showGames(store);
    });
}

void LibrarySession::rescan()
{
    enqueue([this](LibraryStore& store) { scan(store); });
}

void LibrarySession::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_wake.notify_one();
}

void LibrarySession::run()
{
    // Opened here and not in the constructor, so the start-up never waits for the file.
    LibraryStore::Opened opened = LibraryStore::open(m_setup.storePath);
    if (!opened.damagedMovedTo.empty() || !opened.problem.empty()) {
        const std::string told = !opened.problem.empty()
                                     ? opened.problem
                                     : "The game library's file was damaged; it was moved to " + opened.damagedMovedTo +
                                           " and the library starts afresh.";
        // Kept so that a later `store.problem()` with the same text is not told again after a
        // scan.
        m_toldProblem = opened.problem;
        m_post([told] { throw Error(told); });
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // Stopping wins over queued jobs: a job left in the queue at that point never runs.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Each job starts uncancelled: a cancel reaches only the job that was running when it
            // was set.
            m_cancel = false;
        }
        // Runs outside the lock, so the window thread can queue jobs while a scan runs.
        job(*opened.store);
    }
}

void LibrarySession::scan(LibraryStore& store)
{
    // Set one interval back, so the first report is shown at once.
    auto last = std::chrono::steady_clock::now() - ProgressEvery;
    const auto progress = [this, &last](library::ScanProgress now) {
        const auto time = std::chrono::steady_clock::now();
        // For example, reports at 0, 40 and 120 ms show only the first and the last, while a
        // report with done equal to total is always shown, so the final count is never lost.
        if (time - last < ProgressEvery && now.done < now.total)
            return;
        last = time;
        m_post([&form = m_form, now] { form.showProgress(now); });
    };
    m_post([&form = m_form] { form.showProgress(library::ScanProgress{}); });
    try {
        store.rescan(m_setup.sha1, m_setup.database, brainSnapshot(), progress, m_cancel);
    } catch (const std::exception& failure) {
        const std::string told = failure.what();
        m_post([&form = m_form, told] {
            form.showProgress(std::nullopt);
            throw Error(told);
        });
    }
    m_post([&form = m_form] { form.showProgress(std::nullopt); });
    showFolders(store);
    showGames(store);
    // A file that could not be written: the library lives in memory this run, and the player is
    // told once what went wrong.
    if (const std::string problem = store.problem(); !problem.empty() && problem != m_toldProblem) {
        m_toldProblem = problem;
        m_post([problem] { throw Error(problem); });
    }
}

// Reads the Brain's table once per scan into a map keyed by medium name; the returned lookup
// shares ownership of the map, so the map lives as long as the function does.
library::BrainByMediumName LibrarySession::brainSnapshot() const
{
    auto names = std::make_shared<std::map<std::string, library::BrainEntry>>();
    sqlite3* table = nullptr;
    // Read only: the Brain's own file stays exactly as it is, and a table that cannot be read
    // (missing, locked, damaged) only leaves the games without the Brain's names.
    if (sqlite3_open_v2(m_setup.gameTablePath.c_str(), &table, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // A table locked by another program is waited for at most 200 ms, after which it is read
        // as unreadable.
        sqlite3_busy_timeout(table, 200);
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(table, "SELECT Mediumname, Gamename, Imagename FROM games", -1, &rows, nullptr) ==
            SQLITE_OK) {
            const auto text = [rows](int column) {
                const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(rows, column));
                // A NULL column gives an empty string; the length is taken from SQLite, so no
                // terminator is relied on.
                return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(rows, column)))
                             : std::string();
            };
            while (sqlite3_step(rows) == SQLITE_ROW) {
                library::BrainEntry entry{text(1), text(2)};
                // "none.bmp" is the Brain's picture for a game without a cover.
                if (entry.cover.empty() || entry.cover == "none.bmp" || entry.cover.find('/') != std::string::npos)
                    entry.cover.clear();
                else
                    entry.cover = m_setup.imagesFolder + "/" + entry.cover;
                // Rows with neither a name nor a cover are left out; for a repeated medium name
                // the first row is kept.
                if (!entry.gameName.empty() || !entry.cover.empty())
                    names->emplace(text(0), std::move(entry));
            }
        }
        sqlite3_finalize(rows);
    }
    // Also closes the handle that SQLite allocates when the open fails; closing a null handle does
    // nothing.
    sqlite3_close(table);
    return [names](const std::string& fileName) -> std::optional<library::BrainEntry> {
        const auto found = names->find(fileName);
        return found == names->end() ? std::nullopt : std::optional(found->second);
    };
}

void LibrarySession::showFolders(LibraryStore& store)
{
    // The folder list is copied here on the worker thread and moved into the form on the event
    // loop.
    m_post([&form = m_form, folders = store.folders()]() mutable { form.showFolders(std::move(folders)); });
}

void LibrarySession::setFavourite(const library::LibraryGame& game, bool favourite)
{
    enqueue([this, game, favourite](LibraryStore& store) {
        // The history is written only once `addPlays` has opened it; the games are shown again
        // either way, so the star follows what was stored.
        if (m_history) {
            try {
                m_history->setFavourite({game.path, 0, 0, game.sha1, game.id}, favourite);
            } catch (const library::HistoryFailure& failure) {
                const std::string told = failure.what();
                m_post([told] { throw Error(told); });
            }
        }
        showGames(store);
    });
}

void LibrarySession::refreshPlays()
{
    enqueue([this](LibraryStore& store) { showGames(store); });
}

void LibrarySession::addPlays(std::vector<library::LibraryGame>& games)
{
    // The recorder tells what is wrong with the history; here it only adds what it knows.
    if (!m_historyOpened) {
        m_historyOpened = true;
        // Opened once: if that fails, `m_historyOpened` stays set and no other attempt is made in
        // this session.
        m_history = library::PlayHistory::open(m_setup.storePath).history;
    }
    if (!m_history)
        return;
    try {
        std::unordered_map<std::int64_t, library::PlayStats> byId;
        std::unordered_map<std::string, library::PlayStats> byPath;
        for (library::PlayStats& played : m_history->files()) {
            if (played.libraryId > 0)
                byId.emplace(played.libraryId, played);
            // A play without a library id is matched by path only; for duplicate keys the first
            // entry is kept.
            byPath.emplace(played.path, std::move(played));
        }
        for (library::LibraryGame& game : games) {
            // The library id is looked up first and the path second.
            auto found = byId.find(game.id);
            const library::PlayStats* played = found != byId.end() ? &found->second : nullptr;
            if (!played)
                if (const auto atPath = byPath.find(game.path); atPath != byPath.end())
                    played = &atPath->second;
            if (!played)
                continue;
            game.lastPlayed = played->lastPlayed;
            game.lastLaunch = played->lastLaunch;
            game.timesPlayed = played->timesPlayed;
            game.secondsPlayed = played->secondsPlayed;
            game.favourite = played->favourite;
        }
    } catch (const library::HistoryFailure&) {
        // Shown without what was played; the recorder tells the trouble.
    }
}

std::vector<library::LibraryGame> withSaveStates(std::vector<library::LibraryGame> games)
{
    // openMSX's folder is read here, on the library's thread, once for all rows.
    const std::string folder = openMsxStateFolder();
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable folder ends the loop with no names, so the games are returned
    // unchanged.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    const auto states = statesByGame(names);
    if (states.empty())
        return games;
    for (library::LibraryGame& game : games) {
        // States are matched by the stem made from the game's path.
        const auto found = states.find(gameStateStem(game.path));
        if (found == states.end())
            continue;
        game.saveStates = found->second.count;
        // The newest state's picture is the cover of a game whose Brain record has none.
        if (game.cover.empty() && found->second.picture)
            game.cover = folder + "/" + found->second.newest + ".png";
    }
    return games;
}

void LibrarySession::showGames(LibraryStore& store)
{
    std::vector<library::LibraryGame> rows = store.games();
    addPlays(rows);
    // Folded for search and sorted here: 100,000 rows would hold the window for a third of a second.
    auto games = std::make_shared<library::LibraryList>();
    games->setGames(withSaveStates(std::move(rows)));
    // The source vector was moved from; assigning an empty vector leaves it in a known state
    // before the trim.
    rows = {};
    // The store's rows, freed on this thread, are given back to the system now.
    ::malloc_trim(0);
    // The list is handed over through a `shared_ptr` and moved into the form on the event loop, so
    // the sorted rows are not copied.
    m_post([&form = m_form, games, unreadable = store.unreadable()]() mutable {
        form.showGames(std::move(*games), std::move(unreadable));
    });
}

} // namespace fern

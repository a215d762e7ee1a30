#include "app/library_session.h"

#include "core/error.h"
#include "options/save_states.h"

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace fern {

using library::LibraryStore;

namespace {

/// Progress is shown at most this often: the window repaints its status line, no more.
constexpr auto ProgressEvery = std::chrono::milliseconds(100);

} // namespace

LibrarySession::LibrarySession(GameLibrary& form, Setup setup, Post post)
    : m_form(form), m_setup(std::move(setup)), m_post(std::move(post))
{
    m_form.setHost(this);
}

LibrarySession::~LibrarySession()
{
    m_form.setHost(nullptr);
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_cancel = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void LibrarySession::start(std::vector<std::string> folders)
{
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
    LibraryStore::Opened opened = LibraryStore::open(m_setup.storePath);
    if (!opened.damagedMovedTo.empty() || !opened.problem.empty()) {
        const std::string told = !opened.problem.empty()
                                     ? opened.problem
                                     : "The game library's file was damaged; it was moved to " + opened.damagedMovedTo +
                                           " and the library starts afresh.";
        m_toldProblem = opened.problem;
        m_post([told] { throw Error(told); });
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            m_cancel = false;
        }
        job(*opened.store);
    }
}

void LibrarySession::scan(LibraryStore& store)
{
    auto last = std::chrono::steady_clock::now() - ProgressEvery;
    const auto progress = [this, &last](library::ScanProgress now) {
        const auto time = std::chrono::steady_clock::now();
        if (time - last < ProgressEvery && now.done < now.total)
            return;
        last = time;
        m_post([&form = m_form, now] { form.showProgress(now); });
    };
    m_post([&form = m_form] { form.showProgress(library::ScanProgress{}); });
    try {
        store.rescan(m_setup.sha1, m_setup.database, m_setup.brain, progress, m_cancel);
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

void LibrarySession::showFolders(LibraryStore& store)
{
    m_post([&form = m_form, folders = store.folders()]() mutable { form.showFolders(std::move(folders)); });
}

std::vector<library::LibraryGame> withSaveStates(std::vector<library::LibraryGame> games)
{
    // openMSX's folder is read here, on the library's thread, once for all rows.
    const std::string folder = openMsxStateFolder();
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    const auto states = statesByGame(names);
    if (states.empty())
        return games;
    for (library::LibraryGame& game : games) {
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
    // Folded for search and sorted here: 100,000 rows would hold the window for a third of a second.
    auto games = std::make_shared<library::LibraryList>();
    games->setGames(withSaveStates(store.games()));
    // The store's rows, freed on this thread, are given back to the system now.
    ::malloc_trim(0);
    m_post([&form = m_form, games, unreadable = store.unreadable()]() mutable {
        form.showGames(std::move(*games), std::move(unreadable));
    });
}

} // namespace fern

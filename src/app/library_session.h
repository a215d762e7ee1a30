#pragma once

#include "library/library_store.h"
#include "library/play_history.h"
#include "windows/game_library.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fern {

/// `games` with the launcher's save states in openMSX's folder: how many each game has, and the
/// newest one's picture as the cover of a game without one.
std::vector<library::LibraryGame> withSaveStates(std::vector<library::LibraryGame> games);

/// The library's store and its scans, on a thread of their own: the window's thread never waits
/// for the library file or a scan. Results reach the library window through `post`, which runs a
/// handler on the window's event loop.
class LibrarySession final : public LibraryHost {
public:
    using Post = std::function<void(std::function<void()>)>;
    struct Setup {
        std::string storePath; ///< MSXDATA/library.db
        library::Sha1 sha1;
        SoftwareDatabase* database = nullptr;
        /// MSXDATA/gamedata.db, read (never written) before each scan for the Brain's names and covers.
        std::string gameTablePath;
        /// The images folder, where the Brain's covers are.
        std::string imagesFolder;
    };
    LibrarySession(GameLibrary& form, Setup setup, Post post);
    /// Stops a running scan and waits for the thread.
    ~LibrarySession() override;

    /// Opens the store, adds `folders` that it does not hold yet (the application's games folder
    /// first, a folder given as the program's argument) and scans every folder.
    void start(std::vector<std::string> folders);

    void addFolder(const std::string& path) override;
    void removeFolder(const std::string& path) override;
    void rescan() override;
    void setFavourite(const library::LibraryGame& game, bool favourite) override;
    void refreshPlays() override;

private:
    using Job = std::function<void(library::LibraryStore&)>;
    void enqueue(Job job);
    void run();
    /// What the game table knows of each file name, read now on the worker's own connection.
    library::BrainByMediumName brainSnapshot() const;
    /// Scans and then shows the rows.
    void scan(library::LibraryStore& store);
    void showFolders(library::LibraryStore& store);
    /// Adds what was played to the store's rows.
    void addPlays(std::vector<library::LibraryGame>& games);
    void showGames(library::LibraryStore& store);

    GameLibrary& m_form;
    Setup m_setup;
    Post m_post;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::atomic<bool> m_cancel{false};
    std::string m_toldProblem; ///< the worker's own: a problem is told once
    /// What was played, on the worker's own connection; opened with the first rows shown.
    std::unique_ptr<library::PlayHistory> m_history;
    bool m_historyOpened = false;
    std::thread m_thread;
};

} // namespace fern

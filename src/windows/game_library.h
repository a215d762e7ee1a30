#pragma once

#include "controls/controls.h"
#include "library/library_list.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fern {

/// What the library window asks of the program around it: the store and its scans live there,
/// off the window's thread; their results come back through GameLibrary's `show…` calls.
class LibraryHost {
public:
    virtual ~LibraryHost() = default;
    /// Adds a folder (the file system's bytes) and scans it.
    virtual void addFolder(const std::string& path) = 0;
    virtual void removeFolder(const std::string& path) = 0;
    virtual void rescan() = 0;
};

/// The library window: the player's games listed, searched and filtered, and played.
class GameLibrary : public ControlGroup {
public:
    Window library{*this, "GameLibrary", "Game library"};

    /// Set once the program around the window exists; until then the folder buttons do nothing.
    void setHost(LibraryHost* host) { m_host = host; }
    /// Puts the game into its slot or drive and, when `start`, starts the emulator.
    std::function<void(const std::string& path, library::GameKind kind, bool start)> onPlay;

    // --- the player's actions
    void searchChange(const std::string& text);
    void filterChange(library::LibraryFilter filter);
    void sortClick(library::LibraryColumn column, bool descending);
    /// Plays the shown row `row`; a missing game's row plays nothing.
    void playRow(std::size_t row, bool start);
    /// Enter in the search field: the first game shown.
    void playFirst(bool start) { playRow(0, start); }
    void addFolderClick(const std::string& path);
    void removeFolderClick(std::size_t index);
    void rescanClick();

    // --- what the program around it reports
    void showFolders(std::vector<library::LibraryFolder> folders);
    void showGames(std::vector<library::LibraryGame> games, std::vector<library::UnreadableFile> unreadable);
    /// The same with the rows already folded and sorted (on the scan's thread).
    void showGames(library::LibraryList games, std::vector<library::UnreadableFile> unreadable);
    /// A scan's progress; nothing when no scan runs.
    void showProgress(std::optional<library::ScanProgress> progress);

    const library::LibraryList& list() const { return m_list; }
    const std::vector<library::LibraryFolder>& folders() const { return m_folders; }
    const std::vector<library::UnreadableFile>& unreadable() const { return m_unreadable; }
    /// "N games" or "Scanning: N of M files", and how many files could not be read.
    std::string status() const;

    /// Called after the shown rows changed (new rows, a search, a filter, an order).
    [[nodiscard]] Notifier::Subscription observeRows(Notifier::Listener listener)
    {
        return m_rows.subscribe(std::move(listener));
    }
    /// Called after the folders, the status or the unreadable files changed.
    [[nodiscard]] Notifier::Subscription observeState(Notifier::Listener listener)
    {
        return m_state.subscribe(std::move(listener));
    }

private:
    LibraryHost* m_host = nullptr;
    library::LibraryList m_list;
    std::vector<library::LibraryFolder> m_folders;
    std::vector<library::UnreadableFile> m_unreadable;
    std::optional<library::ScanProgress> m_progress;
    Notifier m_rows;
    Notifier m_state;
};

} // namespace fern

#include "windows/game_library.h"

namespace fern {

void GameLibrary::searchChange(const std::string& text)
{
    m_list.setQuery(text);
    m_rows.notify();
}

void GameLibrary::filterChange(library::LibraryFilter filter)
{
    m_list.setFilter(filter);
    m_rows.notify();
}

void GameLibrary::sortClick(library::LibraryColumn column, bool descending)
{
    m_list.sortBy(column, descending);
    m_rows.notify();
}

void GameLibrary::playRow(std::size_t row, bool start)
{
    if (row >= m_list.shown().size())
        return;
    const library::LibraryRow game = m_list.shownGame(row);
    if (game.missing || !onPlay)
        return;
    // A copy: playing may ask questions, and a scan ending meanwhile replaces the rows.
    onPlay(std::string(game.path), game.kind, start);
}

void GameLibrary::addFolderClick(const std::string& path)
{
    if (m_host && !path.empty())
        m_host->addFolder(path);
}

void GameLibrary::removeFolderClick(std::size_t index)
{
    if (m_host && index < m_folders.size())
        m_host->removeFolder(m_folders[index].path);
}

void GameLibrary::rescanClick()
{
    if (m_host)
        m_host->rescan();
}

void GameLibrary::showFolders(std::vector<library::LibraryFolder> folders)
{
    m_folders = std::move(folders);
    m_state.notify();
}

void GameLibrary::showGames(std::vector<library::LibraryGame> games, std::vector<library::UnreadableFile> unreadable)
{
    library::LibraryList list;
    list.setGames(games);
    showGames(std::move(list), std::move(unreadable));
}

void GameLibrary::showGames(library::LibraryList games, std::vector<library::UnreadableFile> unreadable)
{
    m_list.take(std::move(games));
    m_unreadable = std::move(unreadable);
    m_rows.notify();
    m_state.notify();
}

void GameLibrary::showProgress(std::optional<library::ScanProgress> progress)
{
    m_progress = progress;
    m_state.notify();
}

std::string GameLibrary::status() const
{
    return library::libraryStatusText(m_list.size(), m_progress, m_unreadable.size());
}

} // namespace fern

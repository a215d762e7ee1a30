#include "library/library_list.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace fern::library {

namespace {

/// Compares bytes with ASCII letter case ignored: sorting must not fold 100,000 rows again.
int compareNoCase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string_view titleOf(const LibraryGame& game)
{
    return game.gameName.empty() ? std::string_view(game.title) : std::string_view(game.gameName);
}

bool passes(const LibraryGame& game, LibraryFilter filter)
{
    switch (filter) {
    case LibraryFilter::All:
        return true;
    case LibraryFilter::Cartridges:
        return game.kind == GameKind::Cartridge;
    case LibraryFilter::Disks:
        return game.kind == GameKind::Disk;
    case LibraryFilter::NotInDatabase:
        return !game.inSoftwareDatabase;
    case LibraryFilter::Favourites:
        return game.favourite;
    case LibraryFilter::RecentlyPlayed:
        return game.lastLaunch > 0;
    }
    return true;
}

} // namespace

void LibraryList::setGames(std::vector<LibraryGame> games)
{
    m_games = std::move(games);
    m_index = SearchIndex();
    for (const LibraryGame& game : m_games)
        m_index.add(titleOf(game), game.company, game.fileName);
    sort();
}

void LibraryList::setQuery(std::string_view query)
{
    m_query = query;
    refresh();
}

void LibraryList::setFilter(LibraryFilter filter)
{
    m_filter = filter;
    refresh();
}

void LibraryList::sortBy(LibraryColumn column, bool descending)
{
    m_column = column;
    m_descending = descending;
    sort();
}

void LibraryList::sort()
{
    m_sorted.resize(m_games.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0u);
    const auto key = [this](std::uint32_t i) -> std::string_view {
        const LibraryGame& game = m_games[i];
        switch (m_column) {
        case LibraryColumn::Cover:
        case LibraryColumn::Title:
            return titleOf(game);
        case LibraryColumn::Company:
            return game.company;
        case LibraryColumn::Year:
            return game.year;
        case LibraryColumn::Kind:
            return game.kind == GameKind::Cartridge ? game.mapper : std::string_view();
        case LibraryColumn::FileName:
            return game.fileName;
        case LibraryColumn::LastPlayed:
        case LibraryColumn::TimesPlayed:
        case LibraryColumn::TimePlayed:
            break;
        }
        return {};
    };
    // The play columns are numbers: compared as numbers.
    const auto number = [this](std::uint32_t i) -> std::int64_t {
        const LibraryGame& game = m_games[i];
        return m_column == LibraryColumn::LastPlayed    ? game.lastLaunch
               : m_column == LibraryColumn::TimesPlayed ? game.timesPlayed
                                                        : game.secondsPlayed;
    };
    const bool numeric = m_column == LibraryColumn::LastPlayed || m_column == LibraryColumn::TimesPlayed ||
                         m_column == LibraryColumn::TimePlayed;
    const auto kindRank = [this](std::uint32_t i) { return m_games[i].kind == GameKind::Cartridge ? 0 : 1; };
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        int order = m_column == LibraryColumn::Kind ? kindRank(a) - kindRank(b) : 0;
        if (numeric)
            order = number(a) == number(b) ? 0 : (number(a) < number(b) ? -1 : 1);
        else if (order == 0)
            order = compareNoCase(key(a), key(b));
        if (order == 0)
            return m_games[a].path < m_games[b].path;
        return m_descending ? order > 0 : order < 0;
    });
    refresh();
}

void LibraryList::refresh()
{
    std::vector<char> found(m_games.size(), 0);
    for (std::uint32_t i : m_index.filter(m_query))
        found[i] = 1;
    m_shown.clear();
    for (std::uint32_t i : m_sorted)
        if (found[i] && passes(m_games[i], m_filter))
            m_shown.push_back(i);
    if (m_filter == LibraryFilter::RecentlyPlayed)
        std::stable_sort(m_shown.begin(), m_shown.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return m_games[a].lastLaunch > m_games[b].lastLaunch; });
}

std::string playedText(std::int64_t seconds)
{
    if (seconds <= 0)
        return {};
    if (seconds < 60)
        return std::to_string(seconds) + " s";
    const std::int64_t minutes = seconds / 60;
    if (minutes < 60)
        return std::to_string(minutes) + " min";
    const std::string rest = std::to_string(minutes % 60);
    return std::to_string(minutes / 60) + " h " + (rest.size() < 2 ? "0" : "") + rest + " min";
}

std::string kindText(const LibraryGame& game)
{
    if (game.kind == GameKind::Cartridge)
        return game.mapper.empty() ? "Cartridge" : "Cartridge, " + game.mapper;
    std::string text = game.setPaths.size() > 1 ? std::to_string(game.setPaths.size()) + " disks" : "Disk";
    if (game.savesLost)
        text += ", its saves are lost";
    return text;
}

std::string libraryStatusText(std::size_t games, const std::optional<ScanProgress>& scanning, std::size_t unreadable)
{
    std::string text = scanning ? "Scanning: " + std::to_string(scanning->done) + " of " +
                                      std::to_string(scanning->total) + " files"
                                : std::to_string(games) + (games == 1 ? " game" : " games");
    if (unreadable > 0)
        text += "; " + std::to_string(unreadable) + (unreadable == 1 ? " file" : " files") + " could not be read";
    return text;
}

} // namespace fern::library

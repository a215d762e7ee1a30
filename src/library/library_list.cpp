/*
 * Holds the library's rows compactly and works out which rows the window shows. setGames copies
 * each game's texts into the single buffer m_text; a Row keeps only offsets and lengths into it,
 * and rowAt turns them back into views. It also builds the search index in row order, so index
 * entry i is row i. sort turns the chosen column into m_sorted, a permutation of all rows. refresh
 * then walks that order, keeping each row that both matches the query and passes the filter, which
 * gives m_shown. The query, filter and column live outside the row data, so they survive setGames
 * and take.
 */
#include "library/library_list.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace fern::library {

namespace {

/// Compares bytes with ASCII letter case ignored: sorting must not fold 100,000 rows again.
int compareNoCase(std::string_view a, std::string_view b)
{
    // Compares the shared prefix first; if that ties, the shorter text comes first, so "abc" sorts
    // before "ABCD".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool passes(const LibraryRow& game, LibraryFilter filter)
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
        // A row counts as played only once it has a launch time above zero.
        return game.lastLaunch > 0;
    }
    // Reached only by a value outside the enum.
    return true;
}

/// Texts longer than this are cut in the list (a path of 64 KB is no game's).
constexpr std::size_t MaxText = 0xFFFF;

std::uint32_t narrow(std::int64_t value)
{
    // Lengths and counts are stored in 32 bits: a negative value becomes 0 and anything above
    // 4294967295 becomes that maximum.
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 0xFFFFFFFF));
}

} // namespace

void LibraryList::setGames(const std::vector<LibraryGame>& games)
{
    // Adds up every text the loop below appends, including one '\0' per extra disk, so m_text is
    // allocated once.
    std::size_t bytes = 0;
    for (const LibraryGame& game : games) {
        bytes += game.path.size() + game.title.size() + game.company.size() + game.year.size() + game.mapper.size() +
                 game.gameName.size() + game.cover.size();
        for (std::size_t disk = 1; disk < game.setPaths.size(); ++disk)
            bytes += game.setPaths[disk].size() + 1;
    }
    m_text.clear();
    m_text.reserve(bytes);
    m_rows.clear();
    m_rows.reserve(games.size());
    // A fresh index, filled in row order, keeps its numbers equal to the row numbers.
    m_index = SearchIndex();
    for (const LibraryGame& game : games) {
        Row row{};
        const auto put = [&](Text text, std::string_view value) {
            // The length is stored in 16 bits, so the text is cut first to stop the cast from
            // wrapping.
            value = value.substr(0, MaxText);
            // The offset is taken before appending, so it points at the first byte of this text.
            row.begin[text] = static_cast<std::uint32_t>(m_text.size());
            row.size[text] = static_cast<std::uint16_t>(value.size());
            m_text.append(value);
        };
        put(Path, game.path);
        put(Title, game.title);
        put(Company, game.company);
        put(Year, game.year);
        put(Mapper, game.mapper);
        put(GameName, game.gameName);
        put(Cover, game.cover);
        std::string others;
        // setPaths[0] is the game's own path; only the disks after it are stored, each followed by
        // '\0'.
        for (std::size_t disk = 1; disk < game.setPaths.size(); ++disk)
            others.append(game.setPaths[disk]).push_back('\0');
        put(OtherDisks, others);
        const std::size_t slash = game.path.rfind('/');
        // Points just past the last '/'. It is capped by the stored path length in case the path
        // was cut, and it is 0 when there is no slash.
        row.fileName = static_cast<std::uint16_t>(
            slash == std::string::npos ? 0 : std::min<std::size_t>(slash + 1, row.size[Path]));
        // A game without set paths still counts as one disk.
        row.disks = static_cast<std::uint16_t>(std::max<std::size_t>(1, game.setPaths.size()));
        row.saveStates = static_cast<std::uint16_t>(std::min<std::size_t>(game.saveStates, UINT16_MAX));
        row.kind = game.kind;
        row.savesLost = game.savesLost;
        row.inSoftwareDatabase = game.inSoftwareDatabase;
        row.copy = game.copy;
        row.missing = game.missing;
        row.favourite = game.favourite;
        row.id = game.id;
        row.lastPlayed = narrow(game.lastPlayed);
        row.lastLaunch = narrow(game.lastLaunch);
        row.secondsPlayed = narrow(game.secondsPlayed);
        row.timesPlayed = narrow(game.timesPlayed);
        m_rows.push_back(row);
        const LibraryRow shown = rowAt(static_cast<std::uint32_t>(m_rows.size() - 1));
        // The index gets the stored texts, so a cut text is searched as cut.
        m_index.add(shown.shownTitle(), shown.company, shown.fileName);
    }
    sort();
}

LibraryRow LibraryList::rowAt(std::uint32_t index) const
{
    const Row& row = m_rows[index];
    // The views point into m_text, so they stay valid only until the next setGames or take
    // replaces it.
    const auto text = [&](Text which) { return std::string_view(m_text).substr(row.begin[which], row.size[which]); };
    LibraryRow shown;
    shown.path = text(Path);
    shown.fileName = shown.path.substr(row.fileName);
    shown.title = text(Title);
    shown.company = text(Company);
    shown.year = text(Year);
    shown.mapper = text(Mapper);
    shown.gameName = text(GameName);
    shown.cover = text(Cover);
    shown.otherDisks = text(OtherDisks);
    shown.disks = row.disks;
    shown.saveStates = row.saveStates;
    shown.kind = row.kind;
    shown.savesLost = row.savesLost;
    shown.inSoftwareDatabase = row.inSoftwareDatabase;
    shown.copy = row.copy;
    shown.missing = row.missing;
    shown.favourite = row.favourite;
    shown.id = row.id;
    shown.lastPlayed = row.lastPlayed;
    shown.lastLaunch = row.lastLaunch;
    shown.secondsPlayed = row.secondsPlayed;
    shown.timesPlayed = static_cast<int>(row.timesPlayed);
    return shown;
}

void LibraryList::take(LibraryList&& fresh)
{
    m_text = std::move(fresh.m_text);
    m_rows = std::move(fresh.m_rows);
    m_index = std::move(fresh.m_index);
    m_sorted = std::move(fresh.m_sorted);
    // fresh was sorted by its own column and direction. Only when those differ from this list's
    // must it be sorted again; otherwise refresh just applies this list's query and filter.
    if (fresh.m_column != m_column || fresh.m_descending != m_descending)
        sort();
    else
        refresh();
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
    m_sorted.resize(m_rows.size());
    // Starts from the rows in store order, 0, 1, 2 and so on, before sorting.
    std::iota(m_sorted.begin(), m_sorted.end(), 0u);
    const auto key = [this](const LibraryRow& game) -> std::string_view {
        switch (m_column) {
        case LibraryColumn::Cover:
        // The cover column has no text of its own, so it sorts like the title.
        case LibraryColumn::Title:
            return game.shownTitle();
        case LibraryColumn::Company:
            return game.company;
        case LibraryColumn::Year:
            return game.year;
        case LibraryColumn::Kind:
            // Disks get no mapper key; they tie on it and are ordered by path.
            return game.kind == GameKind::Cartridge ? game.mapper : std::string_view();
        case LibraryColumn::FileName:
            return game.fileName;
        default:
            return {};
        }
    };
    // The play columns are numbers: compared as numbers.
    const auto number = [this](const LibraryRow& game) -> std::int64_t {
        // The last-played column uses lastLaunch, the same field the recently played filter tests.
        return m_column == LibraryColumn::LastPlayed    ? game.lastLaunch
               : m_column == LibraryColumn::TimesPlayed ? game.timesPlayed
                                                        : game.secondsPlayed;
    };
    const bool numeric = m_column == LibraryColumn::LastPlayed || m_column == LibraryColumn::TimesPlayed ||
                         m_column == LibraryColumn::TimePlayed;
    std::stable_sort(m_sorted.begin(), m_sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        const LibraryRow x = rowAt(a), y = rowAt(b);
        // For the kind column, cartridges come before disks (in enum order), and only cartridges
        // are then compared by mapper.
        int order = m_column == LibraryColumn::Kind ? static_cast<int>(x.kind) - static_cast<int>(y.kind) : 0;
        if (numeric)
            order = number(x) == number(y) ? 0 : (number(x) < number(y) ? -1 : 1);
        else if (order == 0)
            order = compareNoCase(key(x), key(y));
        if (order == 0)
            return x.path < y.path;
        // Turning the result around reverses only the column order, never the path tie-break
        // above.
        return m_descending ? order > 0 : order < 0;
    });
    refresh();
}

void LibraryList::refresh()
{
    // Marks each row the search matched, so the walk below keeps the sorted order instead of the
    // index's order.
    std::vector<char> found(m_rows.size(), 0);
    for (std::uint32_t i : m_index.filter(m_query))
        found[i] = 1;
    m_shown.clear();
    for (std::uint32_t i : m_sorted)
        if (found[i] && passes(rowAt(i), m_filter))
            m_shown.push_back(i);
    // Recently played always lists newest launch first. The stable sort keeps the column order
    // among rows with equal launch times.
    if (m_filter == LibraryFilter::RecentlyPlayed)
        std::stable_sort(m_shown.begin(), m_shown.end(),
                         [this](std::uint32_t a, std::uint32_t b) { return m_rows[a].lastLaunch > m_rows[b].lastLaunch; });
}

std::string playedText(std::int64_t seconds)
{
    if (seconds <= 0)
        return {};
    // Examples: 42 gives "42 s" and 420 gives "7 min".
    if (seconds < 60)
        return std::to_string(seconds) + " s";
    const std::int64_t minutes = seconds / 60;
    if (minutes < 60)
        return std::to_string(minutes) + " min";
    const std::string rest = std::to_string(minutes % 60);
    // Minutes are padded to two digits: 7500 s is 125 min, which gives "2 h 05 min".
    return std::to_string(minutes / 60) + " h " + (rest.size() < 2 ? "0" : "") + rest + " min";
}

std::string kindText(const LibraryRow& game)
{
    std::string text;
    if (game.kind == GameKind::Cartridge) {
        text = game.mapper.empty() ? "Cartridge" : "Cartridge, " + std::string(game.mapper);
    } else {
        // A set of three zipped disks with two save states reads "3 disks, its saves are lost; 2
        // save states".
        text = game.disks > 1 ? std::to_string(game.disks) + " disks" : "Disk";
        if (game.savesLost)
            text += ", its saves are lost";
    }
    if (game.saveStates > 0)
        text += "; " + std::to_string(game.saveStates) + (game.saveStates == 1 ? " save state" : " save states");
    return text;
}

std::string libraryStatusText(std::size_t games, const std::optional<ScanProgress>& scanning, std::size_t unreadable)
{
    // While scanning, progress takes the place of the game count, for example "Scanning: 120 of
    // 400 files; 2 files could not be read".
    std::string text = scanning ? "Scanning: " + std::to_string(scanning->done) + " of " +
                                      std::to_string(scanning->total) + " files"
                                : std::to_string(games) + (games == 1 ? " game" : " games");
    if (unreadable > 0)
        text += "; " + std::to_string(unreadable) + (unreadable == 1 ? " file" : " files") + " could not be read";
    return text;
}

} // namespace fern::library

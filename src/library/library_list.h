#pragma once

#include "library/library_store.h"
#include "library/search.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern::library {

/// Which games the library window lists.
/// Recently played lists the played games alone, newest first, whatever the order chosen.
enum class LibraryFilter { All, Cartridges, Disks, NotInDatabase, Favourites, RecentlyPlayed };

/// The library window's columns, in order.
enum class LibraryColumn { Cover, Title, Company, Year, Kind, FileName, LastPlayed, TimesPlayed, TimePlayed };
inline constexpr int kLibraryColumns = 9;

/// The library's rows as the window lists them: searched, filtered and sorted. Searching folds
/// every row's texts once, when the rows are set; a keystroke then costs one pass over them.
class LibraryList {
public:
    /// New rows (a scan ended, a folder went): the query, filter and order stay.
    void setGames(std::vector<LibraryGame> games);
    const std::vector<LibraryGame>& games() const { return m_games; }

    void setQuery(std::string_view query);
    void setFilter(LibraryFilter filter);
    /// Sorts by `column`, letter case ignored; equal rows keep the order of their paths.
    void sortBy(LibraryColumn column, bool descending);

    /// The rows shown, as numbers into games(), top first.
    const std::vector<std::uint32_t>& shown() const { return m_shown; }
    const LibraryGame& shownGame(std::size_t row) const { return m_games[m_shown[row]]; }

private:
    void sort();
    void refresh();

    std::vector<LibraryGame> m_games;
    SearchIndex m_index;
    std::string m_query;
    LibraryFilter m_filter = LibraryFilter::All;
    LibraryColumn m_column = LibraryColumn::Title;
    bool m_descending = false;
    std::vector<std::uint32_t> m_sorted; ///< every row, in the chosen order
    std::vector<std::uint32_t> m_shown;
};

/// What the kind column says: "Cartridge" with its mapper, "Disk", or a set's number of disks;
/// a zipped disk adds that its saves are lost.
std::string kindText(const LibraryGame& game);

/// What the time played column says: "" (never), "42 s", "7 min", "2 h 05 min".
std::string playedText(std::int64_t seconds);

/// The status line: "N games", or "Scanning: N of M files" while a scan runs, and how many files
/// could not be read.
std::string libraryStatusText(std::size_t games, const std::optional<ScanProgress>& scanning, std::size_t unreadable);

} // namespace fern::library

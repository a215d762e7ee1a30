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

/// One row as the window shows it; the texts live in the list that gave it.
struct LibraryRow {
    std::string_view path, fileName, title, company, year, mapper, gameName, cover;
    /// A set's disks after the first, each ended by '\0'; empty for one file.
    std::string_view otherDisks;
    std::size_t disks = 1;
    std::size_t saveStates = 0;
    GameKind kind = GameKind::Cartridge;
    bool savesLost = false, inSoftwareDatabase = false, copy = false, missing = false;
    std::int64_t id = 0; ///< the store's row
    /// What was played (LibraryGame's fields of the same names).
    std::int64_t lastPlayed = 0, lastLaunch = 0, secondsPlayed = 0;
    int timesPlayed = 0;
    bool favourite = false;
    /// The Brain's name where it has one, else the title.
    std::string_view shownTitle() const { return gameName.empty() ? title : gameName; }
};

/// The library's rows as the window lists them: searched, filtered and sorted. Searching folds
/// every row's texts once, when the rows are set; a keystroke then costs one pass over them. The
/// texts of all rows are kept in one buffer (100,000 rows in about 30 MB with their index).
class LibraryList {
public:
    /// New rows (a scan ended, a folder went): the query, filter and order stay. Folds and sorts
    /// them all: for many rows, build a list on another thread and `take` it.
    void setGames(const std::vector<LibraryGame>& games);
    /// The rows, search index and order of `fresh` (made with setGames elsewhere), with this
    /// list's query, filter and order: only a different order sorts again.
    void take(LibraryList&& fresh);
    std::size_t size() const { return m_rows.size(); }

    void setQuery(std::string_view query);
    void setFilter(LibraryFilter filter);
    /// Sorts by `column`, letter case ignored; equal rows keep the order of their paths.
    void sortBy(LibraryColumn column, bool descending);

    /// The rows shown, as numbers into all rows, top first.
    const std::vector<std::uint32_t>& shown() const { return m_shown; }
    LibraryRow shownGame(std::size_t row) const { return rowAt(m_shown[row]); }
    LibraryRow rowAt(std::uint32_t index) const;

private:
    enum Text { Path, Title, Company, Year, Mapper, GameName, Cover, OtherDisks, Texts };
    struct Row {
        std::uint32_t begin[Texts];
        std::uint16_t size[Texts];
        std::uint16_t fileName; ///< where the file name begins in the path
        std::uint16_t disks;
        std::uint16_t saveStates;
        GameKind kind;
        bool savesLost, inSoftwareDatabase, copy, missing, favourite;
        std::int64_t id;
        // 32 bits each: seconds since 1970 reach 2106, and a row of 100,000 stays small.
        std::uint32_t lastPlayed, lastLaunch, secondsPlayed, timesPlayed;
    };
    void sort();
    void refresh();

    std::string m_text;
    std::vector<Row> m_rows;
    SearchIndex m_index;
    std::string m_query;
    LibraryFilter m_filter = LibraryFilter::All;
    LibraryColumn m_column = LibraryColumn::Title;
    bool m_descending = false;
    std::vector<std::uint32_t> m_sorted; ///< every row, in the chosen order
    std::vector<std::uint32_t> m_shown;
};

/// What the kind column says: "Cartridge" with its mapper, "Disk", or a set's number of disks;
/// a zipped disk adds that its saves are lost, a game with save states how many.
std::string kindText(const LibraryRow& game);

/// What the time played column says: "" (never), "42 s", "7 min", "2 h 05 min".
std::string playedText(std::int64_t seconds);

/// The status line: "N games", or "Scanning: N of M files" while a scan runs, and how many files
/// could not be read.
std::string libraryStatusText(std::size_t games, const std::optional<ScanProgress>& scanning, std::size_t unreadable);

} // namespace fern::library

// The library's rows as the window lists them: search, filters, order, the kind column and the
// status line.

#include "library/library_list.h"

#include <gtest/gtest.h>

namespace fern::library {
namespace {

// The file name is the title plus ".rom" for a cartridge and ".dsk" otherwise, the path lies under
// "/g/", and known sets inSoftwareDatabase.
LibraryGame row(std::string title, std::string company, GameKind kind, bool known = false, std::string mapper = {})
{
    LibraryGame game;
    game.title = std::move(title);
    game.company = std::move(company);
    game.fileName = game.title + (kind == GameKind::Cartridge ? ".rom" : ".dsk");
    game.path = "/g/" + game.fileName;
    game.kind = kind;
    game.inSoftwareDatabase = known;
    game.mapper = std::move(mapper);
    return game;
}

// Reads the rows by index through shownGame, so the checks see the order the window would list.
std::vector<std::string> titles(const LibraryList& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.shown().size(); ++i)
        out.emplace_back(list.shownGame(i).title);
    return out;
}

TEST(LibraryList, SearchFilterAndOrderCombineAndSurviveNewRows)
{
    LibraryList list;
    // Two cartridges known to the database and two disks that are not. The lower-case "zanac" and
    // the accented "Éxodus" test how titles are compared.
    list.setGames({row("zanac", "Compile", GameKind::Cartridge, true), row("Aleste", "Compile", GameKind::Disk),
                   row("Knightmare", "Konami", GameKind::Cartridge, true), row("Éxodus", "Konami", GameKind::Disk)});
    struct Case { const char* query; LibraryFilter filter; LibraryColumn column; bool descending; std::vector<std::string> shown; };
    // Traced: in title order "zanac" comes after "Knightmare" and "Éxodus" comes last, yet the
    // query "exo" finds "Éxodus" and "compile" matches the company "Compile". Ordered by kind, the
    // cartridges come first and each kind stays in title order.
    const Case cases[] = {
        {"", LibraryFilter::All, LibraryColumn::Title, false, {"Aleste", "Knightmare", "zanac", "Éxodus"}},
        {"", LibraryFilter::All, LibraryColumn::Title, true, {"Éxodus", "zanac", "Knightmare", "Aleste"}},
        {"compile", LibraryFilter::All, LibraryColumn::Title, false, {"Aleste", "zanac"}},
        {"compile", LibraryFilter::Cartridges, LibraryColumn::Title, false, {"zanac"}},
        {"exo", LibraryFilter::All, LibraryColumn::Title, false, {"Éxodus"}},
        {"", LibraryFilter::Disks, LibraryColumn::Company, false, {"Aleste", "Éxodus"}},
        {"", LibraryFilter::NotInDatabase, LibraryColumn::Title, false, {"Aleste", "Éxodus"}},
        {"", LibraryFilter::All, LibraryColumn::Kind, false, {"Knightmare", "zanac", "Aleste", "Éxodus"}},
    };
    // Query, filter and order are all set again in each case, so each case checks all three
    // combined and nothing is carried over from the case before.
    for (const Case& c : cases) {
        list.setQuery(c.query);
        list.setFilter(c.filter);
        list.sortBy(c.column, c.descending);
        EXPECT_EQ(titles(list), c.shown) << c.query << " " << static_cast<int>(c.filter);
    }
    // New rows folded and sorted by title on another thread keep the list's order by kind.
    LibraryList fresh;
    fresh.setGames({row("Zanac Ex", "Compile", GameKind::Cartridge), row("Aleste 2", "Compile", GameKind::Disk)});
    // The fresh list's rows are taken while this list keeps its own settings from the last case
    // (all, no query, by kind). So the cartridge "Zanac Ex" comes before "Aleste 2", although by
    // title it would come after.
    list.take(std::move(fresh));
    EXPECT_EQ(titles(list), (std::vector<std::string>{"Zanac Ex", "Aleste 2"})) << "kind order, all, no query";
}

// What was played: the favourites, the played games newest first whatever the order chosen, and
// the play columns ordered as numbers.
TEST(LibraryList, PlayFiltersAndColumns)
{
    // Returns a copy with its play fields set; a launch of 0 with no plays stands for a game never
    // played.
    const auto played = [](LibraryGame game, std::int64_t launch, int times, std::int64_t seconds, bool star) {
        game.lastLaunch = launch;
        game.timesPlayed = times;
        game.secondsPlayed = seconds;
        game.favourite = star;
        return game;
    };
    LibraryList list;
    list.setGames({played(row("zanac", "Compile", GameKind::Cartridge), 5, 2, 600, true),
                   row("Aleste", "Compile", GameKind::Disk),
                   played(row("Knightmare", "Konami", GameKind::Cartridge), 9, 1, 30, false),
                   played(row("Éxodus", "Konami", GameKind::Disk), 0, 0, 0, true)});
    struct Case { LibraryFilter filter; LibraryColumn column; bool descending; std::vector<std::string> shown; };
    // RecentlyPlayed leaves out Éxodus (launch 0) and Aleste (never launched), and it lists 9
    // before 5 whatever column or direction is asked for. The play columns compare as numbers (600
    // after 30). Rows tied at 0 stay in ascending title order, Aleste before Éxodus, even when the
    // order is descending.
    const Case cases[] = {
        {LibraryFilter::Favourites, LibraryColumn::Title, false, {"zanac", "Éxodus"}},
        {LibraryFilter::RecentlyPlayed, LibraryColumn::Title, true, {"Knightmare", "zanac"}},
        {LibraryFilter::RecentlyPlayed, LibraryColumn::FileName, true, {"Knightmare", "zanac"}},
        {LibraryFilter::All, LibraryColumn::TimesPlayed, true, {"zanac", "Knightmare", "Aleste", "Éxodus"}},
        {LibraryFilter::All, LibraryColumn::TimePlayed, false, {"Aleste", "Éxodus", "Knightmare", "zanac"}},
        {LibraryFilter::All, LibraryColumn::LastPlayed, true, {"Knightmare", "zanac", "Aleste", "Éxodus"}},
    };
    for (const Case& c : cases) {
        list.setFilter(c.filter);
        list.sortBy(c.column, c.descending);
        EXPECT_EQ(titles(list), c.shown) << static_cast<int>(c.filter) << " " << static_cast<int>(c.column);
    }
    // Zero or negative gives no text; 42 stays in seconds; 420 s is 7 min; 7500 s is 2 h and 5
    // min, with the minutes padded to two digits.
    for (const auto& [seconds, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, ""}, {-5, ""}, {42, "42 s"}, {420, "7 min"}, {7500, "2 h 05 min"}})
        EXPECT_EQ(playedText(seconds), text) << seconds;
}

TEST(LibraryList, KindAndStatusTexts)
{
    // A three-disk set, a disk whose saves are lost and a cartridge with two save states, next to
    // a known cartridge that has a mapper.
    LibraryGame set = row("Snatcher", "Konami", GameKind::Disk);
    set.setPaths = {"/g/1.dsk", "/g/2.dsk", "/g/3.dsk"};
    LibraryGame zipped = row("Aleste", "Compile", GameKind::Disk);
    zipped.savesLost = true;
    LibraryGame saved = row("Zanac", "Compile", GameKind::Cartridge);
    saved.saveStates = 2;
    LibraryList list;
    list.setGames({row("Nemesis", "Konami", GameKind::Cartridge, true, "KonamiSCC"), saved, set, zipped});
    std::vector<std::string> kinds;
    for (std::size_t i = 0; i < list.shown().size(); ++i)
        kinds.push_back(kindText(list.shownGame(i)));
    // The rows come in title order: Aleste, Nemesis, Snatcher, Zanac. A mapper follows "Cartridge,
    // ", a set gives its disk count, and save states follow a semicolon.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Disk, its saves are lost", "Cartridge, KonamiSCC", "3 disks", "Cartridge; 2 save states"}));
    // otherDisks holds each set path after the first, each ending in a NUL. The length 18 is given
    // because a plain literal would stop at the first NUL. The row's file name stays the first
    // disk's.
    EXPECT_EQ(list.shownGame(2).otherDisks, std::string_view("/g/2.dsk\0/g/3.dsk\0", 18));
    EXPECT_EQ(list.shownGame(2).fileName, "Snatcher.dsk");
    // Arguments, as the cases use them: games, optional scan progress, unreadable files. A count
    // of 1 takes the singular, progress replaces the game count with "Scanning: done of total
    // files", and the unreadable clause appears only when it is nonzero.
    EXPECT_EQ(libraryStatusText(1200, std::nullopt, 0), "1200 games");
    EXPECT_EQ(libraryStatusText(1, std::nullopt, 1), "1 game; 1 file could not be read");
    EXPECT_EQ(libraryStatusText(5, ScanProgress{40, 310}, 3), "Scanning: 40 of 310 files; 3 files could not be read");
}

} // namespace
} // namespace fern::library

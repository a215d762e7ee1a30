// The Brain on the real game table: the lookup's counters, applying a known game, learning a new
// one, and the buttons and the record panel that edit it.

#include "form_fixture.h"

#include <sqlite3.h>

namespace fern::test {
namespace {

using Record = std::vector<std::string>;

/// A record in field order: medium, name, key, mapper, memory, video memory, machine, SCC,
/// FM-PAC, cover, track.
Record knight(std::string key = "KNIGHT.ROM")
{
    return {"Rom", "Knightmare", std::move(key), "Konami 16kB", "512", "256", "MSX1", "Yes", "FM-PAC OFF",
            "", ""};
}

class Brain : public FormFixture {
protected:
    Brain()
    {
        files.addFile(path("images/knight.bmp"), "BM");
        for (const char* game : {"KNIGHT.ROM", "knight.rom", "Zanac.Rom", "ZANAC.ROM"})
            files.addFile(std::string("/GAMES/") + game);
    }

    /// Starts with `records` in the table and the game files listed.
    TForm1& startWith(const std::vector<Record>& records)
    {
        seed(records);
        started();
        form->firstShown();
        dialogs.shown.clear();
        return *form;
    }
    /// The player picks a game file in the list; `answers` reply to the questions that follow.
    void pick(const std::string& name, std::deque<bool> answers = {})
    {
        dialogs.answers = std::move(answers);
        const auto& items = form->FileListBox1.items();
        const auto it = std::find(items.begin(), items.end(), name);
        ASSERT_NE(it, items.end()) << name;
        form->FileListBox1.select(static_cast<int>(it - items.begin()));
    }
    std::optional<std::string> stored(Field field) const { return table.field(field); }
    std::vector<std::string> questions() const
    {
        std::vector<std::string> out;
        for (const auto& shown : dialogs.shown)
            out.push_back(shown.text);
        return out;
    }
};

TEST_F(Brain, TheScanShowsWhatARecordByRecordWalkWould)
{
    struct Case { std::vector<Record> records; const char* game; const char* rectot; const char* state; };
    const Case cases[] = {
        {{}, "KNIGHT.ROM", "1", "Not found"},
        {{knight("A.ROM"), knight("B.ROM"), knight("C.ROM")}, "KNIGHT.ROM", "4", "Not found"},
        {{knight("A.ROM"), knight("B.ROM"), knight("KNIGHT.ROM")}, "KNIGHT.ROM", "2", "Found"},
        // Case makes another key: "knight.rom" sorts after "KNIGHT.ROM" and is not it.
        {{knight("knight.rom")}, "KNIGHT.ROM", "2", "Not found"},
        // A match on the first record leaves the counter where the last scan left it.
        {{knight("KNIGHT.ROM")}, "KNIGHT.ROM", "0", "Found"},
    };
    for (const Case& c : cases) {
        table.reset();
        startWith(c.records);
        pick(c.game);
        EXPECT_EQ(form->rectot.caption(), c.rectot) << c.records.size();
        EXPECT_EQ(form->ProgressBar1.max(), static_cast<int>(c.records.size()));
        EXPECT_EQ(form->brain.caption(), c.state);
        EXPECT_EQ(form->known.caption(), std::to_string(c.records.size()));
    }
}

TEST_F(Brain, WithoutATableGamesAreStillPickedAndOptionsStillChanged)
{
    std::filesystem::remove(table.file());
    started();
    form->firstShown();
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{"Cannot open file " + table.file()});
    dialogs.shown.clear();
    pick("KNIGHT.ROM");
    form->computer.choose(0);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM ", 0), 0u);
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos);
    // Said once at start-up: the navigator is off, not a second voice at each click.
    EXPECT_FALSE(form->DBNavigator.enabled());
    form->DBNavigator.click(Navigator::Key::Next);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Brain, ATableAnotherProgramHoldsIsOpenedAgainAtTheNextPick)
{
    seed({knight()});
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(table.file().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string inUse = "The game table is in use by another program";
    started();
    form->firstShown();
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{inUse});
    EXPECT_FALSE(form->DBNavigator.enabled());
    pick("ZANAC.ROM");
    EXPECT_EQ(dialogs.errors(), (std::vector<std::string>{inUse, inUse}));
    EXPECT_EQ(form->editline.text().rfind("/GAMES/ZANAC.ROM ", 0), 0u) << "the pick goes on without the Brain";

    sqlite3_close(holder);
    dialogs.shown.clear();
    pick("KNIGHT.ROM", {false});
    EXPECT_EQ(questions(), std::vector<std::string>{"Use know gamesettings?"});
    EXPECT_EQ(form->known.caption(), "1");
    EXPECT_TRUE(form->DBNavigator.enabled());
}

TEST_F(Brain, AnOldTableIsImportedBeforeTheTableOpensAndAFailedImportLeavesTheBrainOff)
{
    oldTable.result = ImportedTable{500, "/FRONT/MSXDATA/", {"paradox-gamedata.db", "paradox-gamedata.PX"}};
    started();
    EXPECT_EQ(oldTable.asked, std::vector<std::string>{table.openedPath});
    EXPECT_EQ(dialogs.shown, (std::vector<FakeDialogs::Shown>{
                                 {"information", "500 games imported\n\nThe old Paradox table's files are kept in "
                                                 "/FRONT/MSXDATA/: paradox-gamedata.db, paradox-gamedata.PX"}}));
    EXPECT_TRUE(table.isOpen());

    // One that could not be read to its end was put aside: said as a failure, the empty table opens.
    oldTable.result = ImportedTable{0, "/FRONT/MSXDATA/", {"paradox-damaged-gamedata.db"}, true};
    table.close();
    dialogs.shown.clear();
    started();
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{
                                    "The old Paradox game table could not be read to its end: it is damaged. An empty "
                                    "game table takes its place.\n\nThe old Paradox table's files are kept in "
                                    "/FRONT/MSXDATA/: paradox-damaged-gamedata.db"});
    EXPECT_TRUE(table.isOpen());

    const std::string damaged = "/FRONT/MSXDATA/gamedata.db is a damaged Paradox table";
    oldTable.failure = damaged;
    table.close();
    dialogs.shown.clear();
    started();
    EXPECT_EQ(dialogs.errors(), std::vector<std::string>{damaged});
    EXPECT_FALSE(table.isOpen());
    EXPECT_FALSE(form->DBNavigator.enabled());
}

TEST_F(Brain, TheLookupFindsAnEditThePlayerHasNotPostedYet)
{
    enum class Typing { CorrectsTheKeysCase, InsertsWithTheNavigator };
    for (const Typing typing : {Typing::CorrectsTheKeysCase, Typing::InsertsWithTheNavigator}) {
        table.reset();
        startWith(typing == Typing::CorrectsTheKeysCase ? std::vector<Record>{knight("knight.rom")} : std::vector<Record>{});
        if (typing == Typing::InsertsWithTheNavigator)
            form->DBNavigator.click(Navigator::Key::Insert);
        form->EditMediumname.edit("KNIGHT.ROM");
        pick("KNIGHT.ROM", {false});
        EXPECT_EQ(questions(), std::vector<std::string>{"Use know gamesettings?"});
        EXPECT_EQ(table.recordCount(), 1);
        EXPECT_EQ(form->rectot.caption(), "0") << "a match on the first record leaves the counter";
    }
}

TEST_F(Brain, ALostRecordIsSaidOnceAndThePickGoesOn)
{
    startWith({knight("A.ROM"), knight()});
    form->EditGamename.edit("Changed"); // an edit of A.ROM, not posted
    SqliteGameTable other;
    other.open(table.file());
    other.remove(); // another copy deletes A.ROM
    pick("KNIGHT.ROM", {false});
    EXPECT_EQ(dialogs.errors(),
              std::vector<std::string>{"The game record no longer exists; another program may have deleted it."});
    EXPECT_EQ(questions().back(), "Use know gamesettings?");
    EXPECT_EQ(form->editline.text().rfind("/GAMES/KNIGHT.ROM ", 0), 0u);
    form->DBNavigator.click(Navigator::Key::First);
    pick("ZANAC.ROM");
    EXPECT_EQ(dialogs.errors().size(), 1u);
    EXPECT_EQ(form->EditMediumname.text(), "KNIGHT.ROM");
}

TEST_F(Brain, AKnownGamesSettingsAreAppliedOnYesOnly)
{
    startWith({knight()});
    pick("KNIGHT.ROM", {false});
    EXPECT_EQ(questions(), std::vector<std::string>{"Use know gamesettings?"});
    EXPECT_EQ(form->computer.text(), "MSX2");
    EXPECT_EQ(form->databaseline.caption(), "KNIGHT.ROM");

    pick("Zanac.Rom");
    pick("KNIGHT.ROM", {true});
    EXPECT_EQ(form->databaseline.caption(), "Knightmare");
    EXPECT_EQ(form->computer.text(), "MSX1");
    EXPECT_EQ(form->Sram.text(), "512Kb Ram");
    EXPECT_EQ(form->Svram.text(), "256Kb Vram");
    EXPECT_EQ(form->slota.text(), "Konami 16kB");
    EXPECT_EQ(form->sccselect.text(), "SCC ON");
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos);
    // An empty cover and track: the cover is stored at once, the track in the open edit with it.
    EXPECT_EQ(stored(Field::Imagename), "none.bmp");
    EXPECT_EQ(stored(Field::Track), "0");
    EXPECT_EQ(form->gamepic.file(), path("images/none.bmp"));
}

TEST_F(Brain, ATrackThatIsNoNumberStopsTheLookupButTheLineFollowsTheAppliedSettings)
{
    Record record = knight();
    record[10] = "x1";
    startWith({record});
    try {
        pick("KNIGHT.ROM", {true});
        ADD_FAILURE() << "the lookup went on";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'x1' is not a valid integer value");
    }
    EXPECT_NE(form->editline.text().find(" -msx1"), std::string::npos);
}

TEST_F(Brain, CoverAndSongOfAKnownGame)
{
    struct Case { const char* image; const char* track; const char* cover; std::vector<std::string> messages; int song; };
    const Case cases[] = {
        {"knight.bmp", "5", "images/knight.bmp", {}, 5},
        {"gone.bmp", "6", "images/none.bmp", {"Cannot find image", "Music not found"}, 1},
        {"knight.bmp", "99", "images/knight.bmp", {}, 1},
    };
    for (const Case& c : cases) {
        Record record = knight();
        record[9] = c.image;
        record[10] = c.track;
        table.reset();
        startWith({record});
        form->songs().SongNumber = 1;
        if (std::string(c.track) == "6")
            files.remove(path("music/6.mid")); // gone since the count
        pick("KNIGHT.ROM", {true});
        EXPECT_EQ(form->gamepic.file(), path(c.cover)) << c.image;
        std::vector<std::string> messages;
        for (const auto& shown : dialogs.shown)
            if (shown.kind == "message")
                messages.push_back(shown.text);
        EXPECT_EQ(messages, c.messages) << c.image;
        EXPECT_EQ(form->songs().SongNumber, c.song) << c.track;
    }
}

TEST_F(Brain, ANewGameTakesThePresentOptions)
{
    struct Case { const char* file; int sram, svram, scc; Record expected; };
    const Case cases[] = {
        {"ZANAC.ROM", 1, 0, 0,
         {"Rom", "ZANAC", "ZANAC.ROM", "Konami 8kB", "256", "128", "MSX2", "No", "FM-PAC OFF", "none.bmp", ""}},
        // Mixed case extension: no medium kind; no SCC selection: no SCC text.
        {"Zanac.Rom", 2, 1, -1,
         {"", "Zanac", "Zanac.Rom", "Konami 8kB", "512", "256", "MSX2", "", "FM-PAC OFF", "none.bmp", ""}},
    };
    for (const Case& c : cases) {
        table.reset();
        startWith({});
        form->Sram.setItemIndex(c.sram);
        form->Svram.setItemIndex(c.svram);
        form->sccselect.setItemIndex(c.scc);
        pick(c.file, {true});
        EXPECT_EQ(questions(), std::vector<std::string>{"Game not found! Add to database?"});
        Record stored;
        for (int f = 0; f < 11; ++f)
            stored.push_back(table.field(static_cast<Field>(f)).value_or(""));
        EXPECT_EQ(stored, c.expected) << c.file;
        EXPECT_EQ(form->known.caption(), "1");
        EXPECT_EQ(form->brain.caption(), "Found");
        EXPECT_EQ(form->EditMediumname.text(), c.file) << "the record panel shows the new record";
    }
}

TEST_F(Brain, OptionChangesGoIntoTheSelectedGamesRecordOnly)
{
    startWith({knight(), knight("ZANAC.ROM")});
    // The list shows no file yet: a search would find nothing, and No writes nothing.
    form->computer.choose(2);
    EXPECT_EQ(questions(), std::vector<std::string>{"Search for game ?"});

    pick("KNIGHT.ROM", {false});
    dialogs.shown.clear();
    form->slotb.choose(4);
    EXPECT_EQ(stored(Field::Romtype), "Konami 8kB") << "slot 2's change stores slot 1's mapper";
    form->computer.choose(1);
    EXPECT_EQ(stored(Field::MSXtype), "MSX2");
    EXPECT_TRUE(dialogs.shown.empty());

    // Another game's record current: the write asks to search first; No writes nothing.
    form->DBNavigator.click(Navigator::Key::Last);
    form->Sram.choose(1);
    EXPECT_EQ(questions(), std::vector<std::string>{"Search for game ?"});
    EXPECT_EQ(stored(Field::Memory), "512");
}

TEST_F(Brain, TheBrainButtonsDeleteRenameCoverAndLinkMusic)
{
    startWith({knight()});
    pick("KNIGHT.ROM", {false});
    dialogs.shown.clear();

    form->Button7.click();
    EXPECT_TRUE(form->Edit1.visible());
    EXPECT_EQ(form->Edit1.text(), "Knightmare");
    EXPECT_EQ(form->window.defaultButton(), &form->Button8);
    form->Edit1.edit("Knightmare, the Majou Densetsu of a name longer than fifty bytes");
    form->Button8.click();
    EXPECT_EQ(stored(Field::Gamename), "Knightmare, the Majou Densetsu of a name longer th");
    EXPECT_EQ(form->databaseline.caption(), *stored(Field::Gamename));
    EXPECT_FALSE(form->Edit1.visible());
    EXPECT_EQ(form->window.defaultButton(), &form->startknop);

    files.addFile("/media/d/a-cover-named-too-long.bmp", "BM long");
    dialogs.files = {std::nullopt, path("images/knight.bmp"), std::string("/media/d/a-cover-named-too-long.bmp")};
    form->Button6.click(); // Cancel keeps everything
    EXPECT_EQ(stored(Field::Imagename), std::nullopt);
    form->Button6.click();
    EXPECT_EQ(stored(Field::Imagename), "knight.bmp");
    EXPECT_EQ(form->gamepic.file(), path("images/knight.bmp"));
    form->Button6.click();
    EXPECT_EQ(stored(Field::Imagename), "a-cover-named-to.bmp");

    form->songs().SongNumber = 7;
    form->Button5.click();
    EXPECT_EQ(stored(Field::Track), "7");
    EXPECT_EQ(dialogs.shown.back().text, "Currently playing song linked to " + *stored(Field::Gamename));

    form->Button2.click();
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_EQ(form->brain.caption(), "Not found");
    EXPECT_EQ(form->databaseline.caption(), "None");
    EXPECT_EQ(form->known.caption(), "1") << "deleting leaves the count as it was";
}

/// What another running copy of the program reads in the table's file.
std::optional<std::string> inFile(const std::string& file, const std::string& key, Field field)
{
    SqliteGameTable other;
    other.open(file);
    EXPECT_TRUE(other.locate(key)) << key;
    return other.field(field);
}

/// Another program in the middle of a write of its own, which holds the table's file.
class Holder {
public:
    explicit Holder(const std::string& file, const char* sql)
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &m_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Holder() { sqlite3_close(m_db); }
    void commit() { EXPECT_EQ(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }

private:
    sqlite3* m_db = nullptr;
};

TEST_F(Brain, AWriteThatFailedIsNeverWrittenLaterWhileThePlayersTypingStaysInThePanel)
{
    startWith({knight()});
    pick("KNIGHT.ROM", {true}); // its empty track gets "0" in an open edit
    {
        Holder other(table.file(), "UPDATE games SET Track = '9' WHERE Mediumname = 'KNIGHT.ROM'");
        form->songs().SongNumber = 4;
        EXPECT_THROW(form->Button5.click(), TableInUse);
        other.commit();
    }
    form->computer.choose(1);
    EXPECT_EQ(inFile(table.file(), "KNIGHT.ROM", Field::MSXtype), "MSX2");
    EXPECT_EQ(inFile(table.file(), "KNIGHT.ROM", Field::Track), "9") << "the other copy's newer song stays";

    form->EditGamename.edit("Knightmare II"); // typed, not posted
    {
        Holder other(table.file(), "SELECT 1");
        EXPECT_THROW(form->computer.choose(2), TableInUse);
    }
    EXPECT_EQ(form->EditGamename.text(), "Knightmare II") << "the player's typing stays in the panel";
    EXPECT_EQ(form->EditMSXtype.text(), "MSX2");
    form->Sram.choose(0);
    EXPECT_EQ(inFile(table.file(), "KNIGHT.ROM", Field::Memory), "128");
    EXPECT_EQ(inFile(table.file(), "KNIGHT.ROM", Field::Gamename), "Knightmare") << "written when the player posts";
    form->DBNavigator.click(Navigator::Key::Post);
    EXPECT_EQ(inFile(table.file(), "KNIGHT.ROM", Field::Gamename), "Knightmare II");
    EXPECT_EQ(inFile(table.file(), "KNIGHT.ROM", Field::MSXtype), "MSX2") << "the failed machine is never written";
}

TEST_F(Brain, AGameTheTableHasAlreadyIsNotAddedTwice)
{
    const std::string longName = std::string(56, 'L') + ".ROM"; // its key is cut to 50 characters
    files.addFile("/GAMES/" + longName);
    struct Case { std::string game; bool otherCopyAdds; std::string key; };
    for (const auto& c : {Case{"ZANAC.ROM", true, "ZANAC.ROM"}, Case{longName, false, longName.substr(0, 50)}}) {
        table.reset();
        startWith({});
        if (!c.otherCopyAdds) {
            pick(c.game, {true});
            pick("KNIGHT.ROM");
        }
        // While "Game not found! Add to database?" is open here, another copy adds it.
        dialogs.whileAsked = [&](const std::string& question) {
            if (question == "Game not found! Add to database?" && c.otherCopyAdds)
                table.seed({{"Rom", "Added by the other copy", c.game}});
        };
        pick(c.game, {true});
        dialogs.whileAsked = {};
        EXPECT_EQ(table.recordCount(), 1) << c.game;
        EXPECT_EQ(dialogs.shown.back(), (FakeDialogs::Shown{"information", "The game table has a record for " + c.key + " already."}))
            << ::testing::PrintToString(questions());
        EXPECT_EQ(form->EditMediumname.text(), c.key) << "the record that is there is the current one";
        EXPECT_EQ(form->known.caption(), "1");
    }
}

TEST_F(Brain, TheNavigatorMovesEditsAndAsksBeforeDeleting)
{
    startWith({knight("A.ROM"), knight("B.ROM")});
    form->DBNavigator.click(Navigator::Key::Next);
    EXPECT_EQ(form->EditMediumname.text(), "B.ROM");
    form->EditGamename.edit("Renamed");
    form->DBNavigator.click(Navigator::Key::First); // a move posts the change
    form->DBNavigator.click(Navigator::Key::Last);
    EXPECT_EQ(form->EditGamename.text(), "Renamed");

    dialogs.answers = {false};
    form->DBNavigator.click(Navigator::Key::Delete);
    EXPECT_EQ(dialogs.shown.back(), (FakeDialogs::Shown{"okcancel", "Delete record?"}));
    EXPECT_EQ(table.recordCount(), 2);
    dialogs.answers = {true};
    form->DBNavigator.click(Navigator::Key::Delete);
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(form->EditMediumname.text(), "A.ROM") << "the last record's predecessor";

    form->DBNavigator.click(Navigator::Key::Insert);
    form->EditMediumname.edit("C.ROM");
    form->DBNavigator.click(Navigator::Key::Post);
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(form->EditMediumname.text(), "C.ROM");
}

TEST_F(Brain, TheMachinePictureFollowsTheMachineAKnownGameSelects)
{
    struct Case { const char* machine; const char* picture; };
    for (const Case c : {Case{"MSX1", "images/msx1.bmp"}, Case{"MSX2+", "images/msx2plus.bmp"},
                         Case{"MSX3", "images/msx2.bmp"}}) {
        Record record = knight();
        record[6] = c.machine;
        table.reset();
        startWith({record});
        form->Showtips1.click(); // the picture follows without the machine list's tip
        pick("KNIGHT.ROM", {true});
        EXPECT_EQ(form->cpupic.file(), path(c.picture)) << c.machine;
        const auto& tip = tips.Memo1.lines();
        EXPECT_EQ(std::find(tip.begin(), tip.end(), "Choose the MSX model:"), tip.end()) << c.machine;
    }
}

TEST_F(Brain, ACoverChosenAnywhereIsKeptInTheImagesFolderUnderANameTheRecordHolds)
{
    files.addFile(path("images/kept.bmp"), "BM kept");
    files.addFile("/media/d/pics/mycover.bmp", "BM mine");
    files.addFile("/media/d/other/copy.bmp", "BM mine");
    files.addFile("/media/d/pics/knight.bmp", "BM another knight");
    files.addFile("/media/d/pics/a cover with a far too long name.png", "\x89PNG long");
    files.addFile("/media/d/pics/notes.bmp", "hello");
    files.addFile("/media/d/pics/huge.bmp", "BM" + std::string(PictureFileLimit, 'x'));
    struct Case { std::string chosen; std::optional<std::string> stored; std::string bytes; std::string error; };
    const Case cases[] = {
        {path("images/kept.bmp"), "kept.bmp", "BM kept", ""},
        {"/media/d/pics/mycover.bmp", "mycover.bmp", "BM mine", ""},
        {"/media/d/other/copy.bmp", "mycover.bmp", "BM mine", ""}, // the same bytes: no second copy
        {"/media/d/pics/knight.bmp", "knight2.bmp", "BM another knight", ""},
        {"/media/d/pics/a cover with a far too long name.png", "a_cover_with_a_f.bmp", "BM long", ""},
        {"/media/d/pics/notes.bmp", std::nullopt, "", "Bitmap image is not valid"},
        {"/media/d/pics/huge.bmp", std::nullopt, "",
         "Cannot use /media/d/pics/huge.bmp as a cover: it cannot be read, or it is larger than 32 MB."},
    };
    for (const Case& c : cases) {
        table.reset();
        startWith({knight()});
        pick("KNIGHT.ROM", {false});
        dialogs.files = {c.chosen};
        try {
            form->Button6.click();
            EXPECT_EQ(c.error, "") << c.chosen;
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), c.error) << c.chosen;
        }
        EXPECT_EQ(stored(Field::Imagename), c.stored) << c.chosen;
        if (c.stored) {
            EXPECT_EQ(files.files.at(path("images/" + *c.stored)), c.bytes) << c.chosen;
            EXPECT_EQ(form->gamepic.file(), path("images/" + *c.stored)) << c.chosen;
        }
    }
    EXPECT_EQ(files.files.count(path("images/copy.bmp")), 0u);
    EXPECT_EQ(files.files.at(path("images/knight.bmp")), "BM") << "never over another picture";
}

TEST_F(Brain, UndoBringsTheDeletedRecordBackUnlessItsGameWasAddedAgain)
{
    Record record = knight();
    record[9] = "knight.bmp";
    record[10] = "5";
    for (const bool addedAgain : {false, true}) {
        table.reset();
        startWith({knight("A.ROM"), record});
        EXPECT_FALSE(form->undoDelete.enabled());
        pick("KNIGHT.ROM", {false});
        form->Button2.click();
        ASSERT_EQ(table.recordCount(), 1);
        EXPECT_TRUE(form->undoDelete.enabled());
        if (addedAgain) {
            pick("Zanac.Rom");
            pick("KNIGHT.ROM", {true}); // "Game not found! Add to database?"
        }
        dialogs.shown.clear();
        form->undoDelete.click();
        if (addedAgain) {
            EXPECT_EQ(questions(), std::vector<std::string>{
                                       "A record for KNIGHT.ROM was added after the delete; the deleted record is not "
                                       "restored."});
            EXPECT_EQ(table.recordCount(), 2);
            EXPECT_EQ(stored(Field::Track), std::nullopt) << "the added record stays";
            continue;
        }
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(table.recordCount(), 2);
        for (std::size_t field = 0; field < record.size(); ++field)
            EXPECT_EQ(stored(static_cast<Field>(field)).value_or(""), record[field]) << field;
        EXPECT_EQ(form->EditMediumname.text(), "KNIGHT.ROM");
        EXPECT_EQ(form->brain.caption(), "Found");
        EXPECT_EQ(form->databaseline.caption(), "Knightmare");
        EXPECT_EQ(form->gamepic.file(), path("images/knight.bmp"));
        EXPECT_EQ(form->known.caption(), "2");
        EXPECT_FALSE(form->undoDelete.enabled()) << "one record deleted, one brought back";
    }
}

} // namespace
} // namespace fern::test

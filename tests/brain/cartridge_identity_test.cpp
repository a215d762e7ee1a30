// Knowing a cartridge by its contents: the database's types put into the six mapper types, what
// the Brain box says of the selected ROM, and the two menu items that select the detected type.

#include "brain/cartridge_identity.h"
#include "form_fixture.h"
#include "settings/switches_file.h"

namespace fern::test {
namespace {

using State = SoftwareDatabase::State;

// Each database type becomes an item of slot A's list, no mapper, or no equivalent. The expected
// names are compared byte for byte with the list's items, so their trailing blanks are part of the
// item text and must stay.
TEST(MapperNeed, DatabaseTypesBecomeOneOfTheSixItemsOrNone)
{
    // 128 KB is above the 32 KB limit below which no type needs a mapper, so in these cases the
    // type alone decides.
    constexpr std::uintmax_t Mega = 128 * 1024;
    struct Case { const char* type; std::uintmax_t size; const char* need; };
    // The two KonamiSCC rows sized 32 KB and 32 KB plus one byte mark the limit: at exactly 32 KB
    // the answer is none, and one byte more gives the Konami5 item.
    const Case cases[] = {
        {"KonamiSCC", Mega, "Konami5 8kB  "},
        {"Konami", Mega, "Konami4 8kB"},
        {"ASCII8", Mega, "ASCII 8kB     "},
        {"ASCII16", Mega, "ASCII 16kB"},
        {"GenericKonami", Mega, "Konami 8kB "},
        {"8kB", Mega, "Konami 8kB "},
        {"16kB", Mega, "Konami 16kB"},
        {"16kb", Mega, "Konami 16kB"},
        // What needs no mapper: no type, a plain type, a ROM of 32 KB or less whatever its type.
        {"", Mega, "none"},
        {"Normal", Mega, "none"},
        {"Mirrored4000", Mega, "none"},
        {"page23", Mega, "none"},
        {"Page12", Mega, "none"},
        {"KonamiSCC", 32 * 1024, "none"},
        {"KonamiSCC", 32 * 1024 + 1, "Konami5 8kB  "},
        {"KoeiSRAM32", Mega, "no equivalent"},
        {"ASCII16SRAM2", Mega, "no equivalent"},
    };
    // need.item indexes this same list, so the test reads the item's own text rather than
    // repeating the list here.
    const auto& items = rowOf(optionTable(), "slota").items;
    for (const Case& c : cases) {
        const MapperNeed need = mapperNeed(c.type, c.size);
        // Only Kind::Item has an index into the list; the two other kinds become the words the
        // case table uses for them.
        const std::string got = need.kind == MapperNeed::Kind::Item     ? items.at(static_cast<std::size_t>(need.item))
                                : need.kind == MapperNeed::Kind::NoMapper ? "none"
                                                                          : "no equivalent";
        // The type and size are streamed so that a failing row names itself.
        EXPECT_EQ(got, c.need) << c.type << " " << c.size;
    }
}

// A form whose file list shows two ROMs under /GAMES, with a ready software database that knows
// Knight's digest and holds a dump record of type KonamiSCC for it.
class CartridgeIdentity : public FormFixture {
protected:
    static constexpr const char* Knight = "/GAMES/KNIGHT.ROM";
    static constexpr const char* KnightSha1 = "1111111111111111111111111111111111111111";

    CartridgeIdentity()
    {
        for (const char* game : {"KNIGHT.ROM", "ZANAC.ROM"})
            files.addFile(std::string("/GAMES/") + game);
        software.databaseState = State::Ready;
        // 128 KB is over the 32 KB limit, so the KonamiSCC type of the dump needs a mapper and
        // gives the Konami5 item.
        software.roms[Knight] = {128 * 1024, KnightSha1};
        software.dumps[KnightSha1] = {"Knightmare", "Konami", "1986", "KonamiSCC"};
    }
    /// 128 KB whose code switches the four banks of an ASCII 8 KB mapper.
    static std::string asciiEight()
    {
        // Filling with 0xFF leaves the twelve bytes written at offset 0x10 as the only code in the
        // ROM.
        std::string bytes(128 * 1024, '\xFF');
        // The count of 12 is passed because the literal holds zero bytes, which would end it early
        // if it were read as a C string.
        bytes.replace(0x10, 12, "\x32\x00\x60\x32\x00\x68\x32\x00\x70\x32\x00\x78", 12);
        return bytes;
    }
    // Selects the named item of FileListBox1 by its position in the list. The name must be in the
    // list, or the index passed is one past the last item.
    void pick(const std::string& name, std::deque<bool> answers = {})
    {
        // The answers are queued before the selection because selecting a file can show dialogs
        // that take them.
        dialogs.answers = std::move(answers);
        const auto& items = form->FileListBox1.items();
        form->FileListBox1.select(static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin()));
    }
};

// Each pairing of database state and ROM contents gives its own line in the Brain box and in the
// hint. Automatic detection is off, so none of them changes slot A's item.
TEST_F(CartridgeIdentity, TheBrainBoxSaysWhatTheDatabaseKnowsAndTheLookupRunsAsBefore)
{
    // DetectType=0 in the legacy file turns automatic detection off. The checks below then see
    // that the slot keeps item 0 whatever is detected.
    files.addFile(path(SwitchesFile::LegacyDetectFile), "DetectType=0\r\n");
    const std::string unknown = "2222222222222222222222222222222222222222";
    struct Case { State state; RomDigest digest; std::string bytes; const char* line; bool detected; };
    const Case cases[] = {
        {State::Ready, {128 * 1024, KnightSha1}, "", "Knightmare - Konami 1986 - Konami5 8kB", true},
        {State::Ready, {16 * 1024, KnightSha1}, "", "Knightmare - Konami 1986 - no mapper needed", false},
        {State::Ready, {128 * 1024, unknown}, std::string(128 * 1024, '\0'), "Unknown cartridge - no guess", false},
        {State::Ready, {128 * 1024, unknown}, asciiEight(), "Unknown cartridge - guessed ASCII 8kB", true},
        {State::Missing, {128 * 1024, KnightSha1}, asciiEight(), "Software database missing", false},
    };
    for (const Case& c : cases) {
        // The table is emptied for each case, so the lookup never finds a record and asks exactly
        // one add question every time.
        table.reset();
        // The guess takes the bytes the digest was taken of: the file is read once.
        files.addFile(Knight);
        software.databaseState = c.state;
        // The 16 KB case keeps the same digest, so the database still names the game, but the size
        // is at or below 32 KB and no mapper is needed.
        software.roms[Knight] = c.digest;
        // The all-zero bytes give no guess; asciiEight gives the ASCII 8kB guess; with a missing
        // database nothing is identified, even with those bytes.
        software.roms[Knight].bytes = c.bytes;
        started();
        form->firstShown();
        // Dialogs shown during start are dropped, so only the one raised by the pick is counted.
        dialogs.shown.clear();
        pick("KNIGHT.ROM");
        EXPECT_EQ(form->softwareLine.caption(), c.line);
        EXPECT_EQ(form->databaseline.hint(), std::string("KNIGHT.ROM: ") + c.line);
        // The menu item is enabled only when a type is known, from the database or from a guess,
        // and that type needs a mapper.
        EXPECT_EQ(form->useDetectedType.enabled(), c.detected) << c.line;
        EXPECT_EQ(form->slota.itemIndex(), 0) << "only a player's choice selects the type";
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Game not found! Add to database?");
    }
    // Emptying slot 1 clears both texts and disables the menu item again.
    form->Clear1Click();
    EXPECT_EQ(form->softwareLine.caption(), "");
    EXPECT_EQ(form->databaseline.hint(), "");
    EXPECT_FALSE(form->useDetectedType.enabled());
}

// The detected type is applied only through the useDetectedType menu item, and applying it writes
// the record's Romtype back without raising any dialog.
TEST_F(CartridgeIdentity, UsingTheDetectedTypeIsThePlayersOwnChoice)
{
    files.addFile(path(SwitchesFile::LegacyDetectFile), "DetectType=0\r\n");
    started();
    form->firstShown();
    // Answering yes adds a record while slot A still shows its first item, so the record is stored
    // as Konami 8kB.
    pick("KNIGHT.ROM", {true});
    ASSERT_EQ(table.field(Field::Romtype), "Konami 8kB");
    dialogs.shown.clear();
    // Knight's KonamiSCC type maps to item 2 of slot A, the Konami5 item.
    form->useDetectedType.click();
    EXPECT_EQ(form->slota.itemIndex(), 2);
    // The stored value has no trailing blanks because the table trims Romtype when it writes.
    EXPECT_EQ(table.field(Field::Romtype), "Konami5 8kB") << "written back as slotaChange does";
    // The command line shown in editline follows the new item index.
    EXPECT_NE(form->editline.text().find("-rom 2"), std::string::npos) << form->editline.text();
    EXPECT_TRUE(dialogs.shown.empty());

    // Button7 opens the renaming box, which takes the row of the Brain box; Button8 closes it and
    // the line comes back.
    form->Button7Click();
    EXPECT_FALSE(form->softwareLine.visible()) << "the renaming box takes the name row";
    form->Button8Click();
    EXPECT_TRUE(form->softwareLine.visible());
}

// The automatic-detection switch is saved in the switches file, apart from settings.CFG. When it
// is on at start, the type of a ROM given as an argument is selected before the database lookup.
TEST_F(CartridgeIdentity, AutomaticDetectionIsRememberedApartAndSelectsBeforeTheLookup)
{
    started();
    // With no switches file present, automatic detection starts on.
    EXPECT_TRUE(form->autoDetectType.checked()) << "on without its file";
    form->autoDetectType.click();
    // Each click writes the whole switches file with the new value.
    EXPECT_EQ(files.read(path(SwitchesFile::FileName)), "DetectType=0\r\n");
    // A new start reads the switch back from the file the click wrote.
    started();
    EXPECT_FALSE(form->autoDetectType.checked());
    form->autoDetectType.click();
    EXPECT_EQ(files.files[path(SwitchesFile::FileName)], "DetectType=1\r\n");
    // settings.CFG keeps its default content, so the switch never goes into the main settings.
    EXPECT_EQ(files.files[path("settings.CFG")], DefaultSettings);

    // The next run starts with it on: the argument's type is selected before the lookup, so the
    // game added there stores it.
    dialogs.answers = {true};
    // The yes answer goes to the add question, and the record it adds takes slot A's item as
    // already selected.
    started({Knight});
    EXPECT_TRUE(form->autoDetectType.checked());
    EXPECT_EQ(form->slota.itemIndex(), 2);
    EXPECT_EQ(table.field(Field::Romtype), "Konami5 8kB");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Game not found! Add to database?");

    form->autoDetectType.click();
    EXPECT_EQ(files.files[path(SwitchesFile::FileName)], "DetectType=0\r\n");
}

// The launch file records, for each slot, where the mapper type came from and its number. Cases
// combine what is known (database, guess or nothing), whether automatic mode is on, a matching
// record and the player's own choices.
TEST_F(CartridgeIdentity, AutomaticModeSelectsTheGuessAndTheLaunchFileSaysWhereEachTypeCameFrom)
{
    const std::string unknown = "2222222222222222222222222222222222222222";
    const std::string nothing(128 * 1024, '\0');
    // The hex of "/GAMES/KNIGHT.ROM".
    const std::string slot1 = "\"slot1\": {\"path\": \"2f47414d45532f4b4e494748542e524f4d\", \"mapperFrom\": \"";
    struct Case {
        const char* name;
        State state;
        std::string sha1, bytes;
        bool automatic;
        const char* record; // the Romtype of a record that knows the game, or nothing
        bool yes;           // the answer to "Game not found! Add to database?" or "Use know gamesettings?"
        int chosen;         // the player's own item afterwards, or -1
        // The index slot A shows once the pick, the record and any choice are done.
        int item;
        // Where the launch file says the type came from: database, guess, player or emulator.
        const char* from;
        // The mapperType written; -1 goes with emulator, where no item is set and the emulator
        // chooses.
        int type;
    };
    const Case cases[] = {
        {"known to the database", State::Ready, KnightSha1, "", true, nullptr, false, -1, 2, "database", 2},
        {"guessed", State::Ready, unknown, asciiEight(), true, nullptr, false, -1, 4, "guess", 4},
        {"no guess", State::Ready, unknown, nothing, true, nullptr, false, -1, 0, "emulator", -1},
        {"no guess, the same item picked again", State::Ready, unknown, nothing, true, nullptr, false, 0, 0, "player", 0},
        {"no guess, a record of the same type applied", State::Ready, unknown, nothing, true, "Konami 8kB", true, -1, 0,
         "emulator", -1},
        {"no guess, a record of another type applied", State::Ready, unknown, nothing, true, "ASCII 16kB", true, -1, 5,
         "player", 5},
        {"no guess, automatic mode off", State::Ready, unknown, nothing, false, nullptr, false, -1, 0, "player", 0},
        {"no software database", State::Missing, unknown, asciiEight(), true, nullptr, false, -1, 0, "emulator", -1},
        {"guessed, automatic mode off", State::Ready, unknown, asciiEight(), false, nullptr, false, -1, 0, "player", 0},
        {"guessed, then the player's own type", State::Ready, unknown, asciiEight(), true, nullptr, false, 5, 5, "player",
         5},
        {"guessed, the record's type applied", State::Ready, unknown, asciiEight(), true, "Konami4 8kB", true, -1, 3,
         "player", 3},
        {"guessed, the record's type refused", State::Ready, unknown, asciiEight(), true, "Konami4 8kB", false, -1, 4,
         "guess", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.reset();
        // A record keyed KNIGHT.ROM turns the add question into the settings question; a yes
        // applies the record's Romtype to slot A.
        if (c.record)
            seed({{"KNIGHT", "Knight", "KNIGHT.ROM", c.record, "128", "128", "MSX2", "No", "FM-PAC OFF", "none.bmp",
                   "0"}});
        // Each case writes the legacy file, so automatic mode is set before the form starts.
        files.addFile(path(SwitchesFile::LegacyDetectFile), c.automatic ? "DetectType=1\r\n" : "DetectType=0\r\n");
        files.addFile(Knight, c.bytes);
        software.databaseState = c.state;
        // The bytes go both into the file and into the digest, so any guess works on the bytes the
        // digest was taken of.
        software.roms[Knight] = {128 * 1024, c.sha1, c.bytes};
        started();
        form->firstShown();
        pick("KNIGHT.ROM", {c.yes});
        // choose counts as the player's choice even when it picks the item already shown, which
        // turns emulator into player in the "same item" case.
        if (c.chosen >= 0)
            form->slota.choose(c.chosen);
        EXPECT_EQ(form->slota.itemIndex(), c.item);
        if (c.record) {
            // Automatic selection never writes into the record, even when it selects a type other
            // than the record's.
            EXPECT_EQ(table.field(Field::Romtype), c.record) << "nothing written into the record";
        }
        // Starting the emulator writes emulator/launch.json, and the test reads back what was
        // written.
        form->startknop.click();
        const auto launch = files.read(path("emulator/launch.json"));
        ASSERT_TRUE(launch);
        EXPECT_NE(launch->find(slot1 + c.from + "\", \"mapperType\": " + std::to_string(c.type) + "}"),
                  std::string::npos)
            << *launch;
    }
}

// With automatic mode on, which is the default without a switches file, an unknown 48 KB ROM of
// zero bytes gives no guess, so the caption adds that openMSX decides.
TEST_F(CartridgeIdentity, TheBrainBoxSaysWhenOpenMsxDecides)
{
    // A digest the database does not know, so only a guess from the bytes could name a type.
    software.roms[Knight] = {128 * 1024, "2222222222222222222222222222222222222222"};
    files.addFile(Knight, std::string(48 * 1024, '\0'));
    started();
    form->firstShown();
    pick("KNIGHT.ROM");
    EXPECT_EQ(form->softwareLine.caption(), "Unknown cartridge - no guess, openMSX decides");
    // Once automatic mode is off, slot A's item decides, so the suffix is dropped from the
    // caption.
    form->autoDetectType.click();
    EXPECT_EQ(form->softwareLine.caption(), "Unknown cartridge - no guess") << "the slot's list decides";
    EXPECT_EQ(form->databaseline.hint(), "KNIGHT.ROM: Unknown cartridge - no guess");
}

// Slot 2 also remembers the detected type of its own cartridge and passes it to the launch file,
// but its list keeps the item from the settings. Only a choice made in slot 2's list, or emptying
// the slot, turns the type into the player's.
TEST_F(CartridgeIdentity, SlotTwoKeepsItsCartridgesDetectedTypeWithoutChangingItsList)
{
    const std::string guessed = "2222222222222222222222222222222222222222";
    // The hex of "/GAMES/KNIGHT.ROM" and of "/GAMES/ZANAC.ROM".
    const std::string knight = "2f47414d45532f4b4e494748542e524f4d", zanac = "2f47414d45532f5a414e41432e524f4d";
    files.addFile("/GAMES/ZANAC.ROM", asciiEight());
    // The ASCII 8 KB bytes under an unknown digest make ZANAC a guessed cartridge, with item 4 as
    // its type.
    software.roms["/GAMES/ZANAC.ROM"] = {128 * 1024, guessed, asciiEight()};
    struct Case {
        const char* name;
        std::function<void(TForm1&)> act;
        std::string path;
        const char* from;
        int type;
    };
    const Case cases[] = {
        {"moved, known to the database", [](TForm1& f) { f.BitBtn1Click(); }, knight, "database", 2},
        {"moved, guessed", [](TForm1& f) { f.FileListBox1.select(1); f.BitBtn1Click(); }, zanac, "guess", 4},
        {"dropped", [](TForm1& f) { f.dropFile(DropTarget::Slot2, "/GAMES/ZANAC.ROM"); }, zanac, "guess", 4},
        {"moved, then the same item picked in slot 2's list",
         [](TForm1& f) { f.FileListBox1.select(1); f.BitBtn1Click(); f.slotb.choose(0); }, zanac, "player", 0},
        {"moved, then another item picked in slot 1's list",
         [](TForm1& f) { f.FileListBox1.select(1); f.BitBtn1Click(); f.slota.choose(1); }, zanac, "guess", 4},
        {"moved, then emptied", [](TForm1& f) { f.FileListBox1.select(1); f.BitBtn1Click(); f.Clear2Click(); }, "",
         "player", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        started();
        form->firstShown();
        pick("KNIGHT.ROM");
        ASSERT_EQ(form->FileListBox1.items(), (std::vector<std::string>{"KNIGHT.ROM", "ZANAC.ROM"}));
        c.act(*form);
        // The detected type reaches only the launch file; slotb never moves off item 0.
        EXPECT_EQ(form->slotb.itemIndex(), 0) << "the settings' item stays";
        form->startknop.click();
        const auto launch = files.read(path("emulator/launch.json"));
        ASSERT_TRUE(launch);
        EXPECT_NE(launch->find("\"slot2\": {\"path\": \"" + c.path + "\", \"mapperFrom\": \"" + c.from +
                               "\", \"mapperType\": " + std::to_string(c.type) + "}"),
                  std::string::npos)
            << *launch;
    }
}

} // namespace
} // namespace fern::test

// A new option is one row of the option table: the command line, the settings file and the game
// record all follow a row they have never seen.

#include "brain_slice.h"
#include "settings/settings_codec.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fern::test {
namespace {

/// The launcher's table with one more option, a chorus that the record keeps in the SCC field
/// (the SCC list itself no longer does, so the record has a field free for it).
OptionTable withChorus()
{
    OptionTable table = optionTable();
    for (OptionRow& row : table)
        if (row.control == "sccselect")
            row.field.reset();
    OptionRow chorus;
    chorus.control = "chorus";
    chorus.items = {"Chorus off", "Chorus on"};
    int tail = 0;
    for (const OptionRow& row : table)
        if (row.settings.kind == SettingsPlace::Kind::Tail)
            tail = std::max(tail, row.settings.position);
    chorus.settings = {SettingsPlace::Kind::Tail, tail + 1, "chorus"};
    chorus.switchRule.form = SwitchRule::Form::ValuePerItem;
    chorus.switchRule.name = "-chorus";
    chorus.switchRule.values = {"", "1"};
    chorus.field = Field::SCC;
    chorus.recordTexts = {"Dry", "Wet"};
    table.push_back(chorus);
    return table;
}

/// Every list on its first item, then the chorus on.
void chorusOn(OptionControls& options)
{
    for (const OptionRow& row : options.table())
        if (row.kind == OptionRow::Kind::List)
            options.apply(row, 0);
    options.apply(rowOf(options.table(), "chorus"), 1);
}

TEST(OptionTable, ANewRowReachesTheCommandLineTheSettingsAndTheGameRecord)
{
    const OptionTable table = withChorus();
    OptionControls options(table);
    chorusOn(options);

    EXPECT_TRUE(optionSwitches(options).ends_with(" -chorus 1")) << optionSwitches(options);

    // The tail begins after "#", the speed's three digits and "00".
    const std::string line = settingsLine(options);
    const std::size_t at = line.find('#') + 5 + static_cast<std::size_t>(rowOf(table, "chorus").settings.position);
    ASSERT_EQ(line.size(), at + 1) << line;
    EXPECT_EQ(line[at], '1') << line;
    OptionControls loaded(table);
    applySettings(loaded, line);
    EXPECT_EQ(loaded.value(rowOf(table, "chorus")), 1);

    BrainSlice slice(table);
    slice.start();
    chorusOn(slice.options);
    slice.lookUp("CHORUS.ROM", {true});
    EXPECT_EQ(slice.games.field(Field::Mediumname), "CHORUS.ROM");
    EXPECT_EQ(slice.games.field(Field::SCC), "Wet");
}

TEST(OptionTable, TheSettingsFieldsThatOlderFilesHoldNeverMove)
{
    // Files already written hold these options at these places; any other option goes into the
    // tail, numbered from 1 without gaps.
    const std::vector<std::string> firstSixteen{"computer", "freq",      "Sram",        "Svram",
                                                "slota",    "slotb",     "sqbar",       "resolutie",
                                                "FMPACselect", "sccselect", "spritegroup", "vdpgroup",
                                                "vgabox",   "syncbox",   "sadapter",    "scrd"};
    for (const OptionTable& table : {optionTable(), withChorus()}) {
        std::vector<int> tail;
        for (const OptionRow& row : table) {
            const SettingsPlace& place = row.settings;
            switch (place.kind) {
            case SettingsPlace::Kind::Digit:
                ASSERT_TRUE(place.position >= 1 && place.position <= 16) << row.control;
                EXPECT_EQ(firstSixteen[static_cast<std::size_t>(place.position - 1)], row.control);
                break;
            case SettingsPlace::Kind::Volume: EXPECT_EQ(row.control, "volbar"); break;
            case SettingsPlace::Kind::Speed: EXPECT_EQ(row.control, "TrackBar1"); break;
            case SettingsPlace::Kind::Tail:
                // One digit holds it: a list of at most ten items, a slider of 0 to 9.
                EXPECT_LE(row.kind == OptionRow::Kind::List ? static_cast<int>(row.items.size()) - 1 : row.max, 9);
                tail.push_back(place.position);
                break;
            case SettingsPlace::Kind::None: break;
            }
        }
        for (const std::string& control : firstSixteen)
            EXPECT_EQ(rowOf(table, control).settings.kind, SettingsPlace::Kind::Digit) << control;
        EXPECT_EQ(rowOf(table, "volbar").settings.kind, SettingsPlace::Kind::Volume);
        EXPECT_EQ(rowOf(table, "TrackBar1").settings.kind, SettingsPlace::Kind::Speed);
        std::sort(tail.begin(), tail.end());
        for (std::size_t i = 0; i < tail.size(); ++i)
            EXPECT_EQ(tail[i], static_cast<int>(i) + 1);
    }
}

TEST(OptionTable, EverySettingsLineEverWrittenLoadsWithTheCurrentTable)
{
    // Each line loaded into the launcher's table with one tail option more, which stood on its
    // second item before: saving again gives the fixed fields as they were read, and the tail's
    // digit only where the line held one (a field a line lacks is the first item, 0, not written).
    const OptionTable table = withChorus();
    // The chorus on, after any tail fields before it at their first items.
    const std::string chorusOn = std::string(static_cast<std::size_t>(rowOf(table, "chorus").settings.position - 1), '0') + "1";
    struct Case { std::string written, savedAgain; int chorus; };
    const Case cases[] = {
        {"101000500000000315#10000", "101000500000000315#10000", 0},         // volume 15: 24 characters
        {"10100050000000039#10000", "10100050000000039#10000", 0},           // volume 9: 23 characters
        {"2121523331131126" "10#05000\r\n", "212152333113112610#05000", 0}, // as saved today, slow speed
        {"201000500000000312#25000" + chorusOn + "\r\n", "201000500000000312#25000" + chorusOn, 1}, // a tail field
    };
    for (const Case& c : cases) {
        OptionControls options(table);
        options.apply(rowOf(table, "chorus"), 1);
        applySettings(options, c.written);
        EXPECT_EQ(settingsLine(options), c.savedAgain) << c.written;
        EXPECT_EQ(options.value(rowOf(table, "chorus")), c.chorus) << c.written;
        OptionControls current(optionTable());
        applySettings(current, c.written);
        EXPECT_TRUE(c.savedAgain.starts_with(settingsLine(current))) << c.written;
    }
}

} // namespace
} // namespace fern::test

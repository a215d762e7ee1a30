// A new option is one row of the option table: the command line, the settings file and the game
// record all follow a row they have never seen.

#include "brain_slice.h"
#include "settings/settings_codec.h"

#include <gtest/gtest.h>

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
    chorus.settings = {SettingsPlace::Kind::Digit, 17, "chorus"};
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

    const std::string line = settingsLine(options);
    ASSERT_GE(line.size(), 17u);
    EXPECT_EQ(line[16], '1') << line;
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

} // namespace
} // namespace fern::test

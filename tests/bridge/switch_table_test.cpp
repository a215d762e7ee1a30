// The bridge reads the launcher's switches from the one shared table: every switch it knows, what
// follows it and what openMSX makes of it come from there, never from a list of its own.

#include "bridge/openmsx_arguments.h"
#include "bridge/openmsx_items.h"
#include "bridge/option_line.h"
#include "options/option_table.h"
#include "options/switches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fern {
namespace {

using switches::Kind;

// The launcher's line with every switch of the table in order, `machine` among the flags (only
// one machine flag fits a line), each value switch followed by a word of its own.
std::string lineWith(std::string_view machine)
{
    std::string line = "game.rom";
    for (const switches::Switch& s : switches::All) {
        if (s.kind == Kind::Flag && s.name != machine)
            continue;
        line += " " + std::string(s.name);
        // Each value is made from the switch's order, so a Path switch of order 3 writes
        // "path3.bin" and a Value switch of order 5 writes "5": every value is distinct and can be
        // traced back to its switch.
        if (s.kind == Kind::Path)
            line += " path" + std::to_string(s.order) + ".bin";
        else if (s.kind == Kind::Value)
            line += " " + std::to_string(s.order);
    }
    return line;
}

// For each flag in turn the whole line is parsed with that flag as the machine, and the parser
// must report nothing unknown, see no other flag, and read back each Value switch's number.
TEST(SwitchTable, EverySwitchRoundTripsThroughTheBridgesParser)
{
    for (const switches::Switch& flag : switches::All) {
        if (flag.kind != Kind::Flag)
            continue;
        // The predicate handed to the parser answers false for every string it is given, here and
        // in every other parse in these tests.
        const bridge::OptionLine parsed =
            bridge::parseOptionLine(lineWith(flag.name), [](const std::string&) { return false; });
        // The message, and so front(), is evaluated only when the expectation fails, which is
        // exactly when unknown is non-empty.
        EXPECT_TRUE(parsed.unknown.empty()) << parsed.unknown.front();
        for (const switches::Switch& s : switches::All) {
            if (s.kind == Kind::Flag && s.name != flag.name) {
                EXPECT_FALSE(parsed.has(s.name)) << s.name;
                continue;
            }
            // Flags and Path switches are expected to give an empty value; only Value switches
            // carry their order as text.
            EXPECT_EQ(parsed.value(s.name), s.kind == Kind::Value ? std::to_string(s.order) : "") << s.name;
        }
        std::vector<std::string> paths, expected{"game.rom"};
        for (const bridge::PathValue& path : parsed.paths)
            paths.push_back(path.path);
        for (const switches::Switch& s : switches::All)
            if (s.kind == Kind::Path)
                expected.push_back("path" + std::to_string(s.order) + ".bin");
        // Comparing vectors also checks order: the paths must follow game.rom in the order the
        // table lists its Path switches.
        EXPECT_EQ(paths, expected);
    }
}

// The window's rows are walked in table order; each switch a row writes must be in the shared
// table with the matching kind, and orders must rise from row to row.
TEST(SwitchTable, EverySwitchTheLauncherWritesIsInTheSharedTableInItsOrder)
{
    // Counting starts at DiskB's order, so every switch a row writes must sort after it, and the
    // final check keeps them all before Tape.
    int order = switches::find(switches::DiskB)->order;
    for (const OptionRow& row : optionTable()) {
        // A FlagPerItem row writes one flag per item, named by its values; any other form except
        // None writes its single named Value switch.
        const bool flags = row.switchRule.form == SwitchRule::Form::FlagPerItem;
        std::vector<std::string_view> names;
        if (flags)
            names = row.switchRule.values;
        else if (row.switchRule.form != SwitchRule::Form::None)
            names = {row.switchRule.name};
        // A row's items are alternatives: they stand at one place of the order.
        const int before = order;
        for (const std::string_view name : names) {
            // An empty name is an item that writes no switch.
            if (name.empty())
                continue;
            const switches::Switch* known = switches::find(name);
            ASSERT_NE(known, nullptr) << name;
            EXPECT_EQ(known->kind, flags ? Kind::Flag : Kind::Value) << name;
            // Each item is compared with the previous rows' maximum, not the running one: if a
            // row's flags have orders 7 and 9 and earlier rows reached 6, both pass, and order
            // becomes 9.
            EXPECT_GT(known->order, before) << name << " is written before a switch it follows";
            order = std::max(order, known->order);
        }
    }
    EXPECT_LT(order, switches::find(switches::Tape)->order);
}

// The meanings must mirror switches::All index by index, and a meaning carries a setting pointer
// exactly when its use is Setting.
TEST(SwitchTable, EverySwitchHasOneMeaningForOpenMsx)
{
    const auto& meanings = bridge::openMsxMeanings();
    ASSERT_EQ(meanings.size(), switches::All.size());
    for (std::size_t i = 0; i < meanings.size(); ++i) {
        EXPECT_EQ(meanings[i].name, switches::All[i].name);
        EXPECT_EQ(meanings[i].use == bridge::Use::Setting, meanings[i].setting != nullptr) << meanings[i].name;
    }
}

// The word the launcher writes after `row`'s switch for item (or slider position) `item`;
// nothing when it writes no switch.
std::optional<std::string> wordOf(const OptionRow& row, int item)
{
    const SwitchRule& rule = row.switchRule;
    // A ValuePerItem row writes the item's own string from values; at() throws for an index past
    // its end, and an empty string means no switch is written.
    if (rule.form == SwitchRule::Form::ValuePerItem) {
        const std::string_view value = rule.values.at(static_cast<std::size_t>(item));
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    }
    // Other rows write the item number itself except at omittedAt: with omittedAt 0, item 0 writes
    // nothing and item 2 writes "2".
    return rule.omittedAt == item ? std::nullopt : std::optional<std::string>(std::to_string(item));
}

std::string captionOf(const OptionRow& row, int item)
{
    // Slider positions have no caption text, so the position number serves as the caption.
    if (row.kind == OptionRow::Kind::Slider)
        return std::to_string(item);
    std::string caption = row.items.at(static_cast<std::size_t>(item));
    // Trailing padding is cut by erasing from one past the last non-space; for an all-space
    // caption npos + 1 wraps to 0 and the whole caption is erased.
    caption.erase(caption.find_last_not_of(' ') + 1);
    return caption;
}

bool holds(const std::vector<std::string>& words, const std::vector<std::string>& run)
{
    // True only when run appears as a contiguous stretch of words, so "-command" must be
    // immediately followed by its "set ..." word.
    return std::search(words.begin(), words.end(), run.begin(), run.end()) != words.end();
}

TEST(SwitchTable, EveryItemOfTheWindowBecomesItsRowsMeaningInOpenMsx)
{
    // An MSX1 with both slots free: memory and every other extension get a slot of their own.
    const bridge::Machines machines;
    // The drives hold the blank default disks, and openMSX finds the FM-PAC's ROM.
    const bridge::Files files{[](const std::string&) { return false; }, [](const std::string&) { return 0u; },
                              [](const std::string&) { return true; }, [](const std::string&) { return true; }};
    // Every launch shares one base line of drives, MSX1, ROM, tape and verbose switches, so
    // launches differ only by piece.
    const auto launchWith = [&](const std::string& piece) {
        return bridge::translate(
            bridge::parseOptionLine(" -diska a.dsk -diskb b.dsk -msx1 -rom 0,0" + piece + " -tape t.cas -verbose 0",
                                    [](const std::string&) { return false; }),
            machines, files);
    };
    std::size_t visited = 0;
    for (const bridge::Meaning& meaning : bridge::openMsxMeanings()) {
        if (meaning.use != bridge::Use::Items)
            continue;
        const auto row = std::find_if(optionTable().begin(), optionTable().end(), [&](const OptionRow& r) {
            return r.switchRule.name == meaning.name;
        });
        ASSERT_NE(row, optionTable().end()) << meaning.name;
        // This baseline is what an OpenMsxOwn item's launch must match word for word.
        const bridge::OpenMsxLaunch without = launchWith("");
        // Sliders run from min to max inclusive; other rows run over item indices 0 to size minus
        // 1.
        const int first = row->kind == OptionRow::Kind::Slider ? row->min : 0;
        const int last = row->kind == OptionRow::Kind::Slider ? row->max : static_cast<int>(row->items.size()) - 1;
        for (int i = first; i <= last; ++i) {
            const std::optional<std::string> word = wordOf(*row, i);
            const std::string name(meaning.name), shown = name + " " + word.value_or("(not written)");
            // An item that writes no word launches with an empty piece, the same line as the
            // baseline.
            const bridge::OpenMsxLaunch launch = launchWith(word ? " " + name + " " + *word : "");
            const bridge::ItemMeaning* item =
                bridge::itemOf(bridge::parseSwitches(word ? name + " " + *word : ""), meaning.name);
            ASSERT_NE(item, nullptr) << shown << " has no row";
            // Each window item that finds a meaning is counted, so the closing check fails when
            // the bridge lists items no window item reaches.
            ++visited;
            EXPECT_EQ(item->item, captionOf(*row, i)) << shown;
            using Kind = bridge::ItemMeaning::Kind;
            std::vector<std::string> said;
            for (const bridge::Said& line : launch.said)
                said.push_back(line.status);
            // Only an Ignored item may produce a status line, and exactly one, "what ignored:
            // why"; every other kind must say nothing.
            EXPECT_EQ(said, item->kind == Kind::Ignored ? std::vector<std::string>{std::string(item->what) + " ignored: " +
                                                                                   std::string(item->why)}
                                                        : std::vector<std::string>{})
                << shown;
            if (item->kind == Kind::OpenMsxOwn) {
                EXPECT_EQ(launch.arguments(), without.arguments()) << shown << " leaves openMSX alone";
            }
            for (const std::string_view setting : item->settings)
                EXPECT_TRUE(holds(launch.commands, {"-command", "set " + std::string(setting)})) << shown;
            // A Plugged item must put "-ext" followed by its extension's openMSX name into the
            // configuration words.
            if (item->kind == Kind::Plugged) {
                EXPECT_TRUE(holds(launch.configuration, {"-ext", std::string(bridge::openMsxName(item->extension))}))
                    << shown;
            }
        }
    }
    EXPECT_EQ(visited, bridge::openMsxItems().size()) << "a row for an item the window does not have";
}

TEST(OpenMsxSlots, ExtensionsTakeTheFreeSlotsInTheirOrderAndWhatDoesNotFitIsSaid)
{
    using E = bridge::Extension;
    const std::vector<E> all{E::FmPac, E::Scc, E::Memory};
    // Each case gives the wanted extensions, whether slot A and slot B are taken, whether the
    // machine is an MSX1, the ROM check's answer, the expected argument words joined by spaces and
    // the expected status lines.
    struct Case {
        const char* name;
        std::vector<E> wanted;
        bool slotA, slotB, msx1, rom;
        std::string arguments;
        std::vector<std::string> said;
    };
    // The expectations list memory, SCC, FM-PAC in that order whatever order they were wanted in;
    // memory is dropped on an MSX2, and when more extensions are wanted than slots are free, a
    // slotexpander goes into a free slot first.
    const Case cases[] = {
        {"two fit", {E::Scc, E::Memory}, false, false, true, true, "-ext ram512k -ext scc", {}},
        {"three for two slots", all, false, false, true, true,
         "-extb slotexpander -ext ram512k -ext scc -ext fmpac", {}},
        {"one slot for two", {E::Scc, E::Memory}, true, false, true, true, "-extb slotexpander -ext ram512k -ext scc",
         {}},
        {"slot 2 taken", {E::Scc, E::Memory}, false, true, true, true, "-exta slotexpander -ext ram512k -ext scc", {}},
        {"one for one slot", {E::Scc}, true, false, true, true, "-ext scc", {}},
        {"an MSX2 has the memory", all, true, false, false, true, "-extb slotexpander -ext scc -ext fmpac", {}},
        {"no FM-PAC ROM", all, true, false, false, false, "-ext scc", {"FM-PAC left out: openMSX has no FM-PAC ROM"}},
        {"both slots taken", all, true, true, true, true, "",
         {"Memory mapper left out: both slots hold cartridges", "SCC left out: both slots hold cartridges",
          "FM-PAC left out: both slots hold cartridges"}},
    };
    for (const Case& c : cases) {
        int asked = 0;
        // The ROM callback counts its calls through the comma operator and returns the case's
        // answer.
        const bridge::Plugging plugging = bridge::plug(c.wanted, c.slotA, c.slotB, c.msx1, [&] { return ++asked, c.rom; });
        std::string arguments;
        for (const std::string& word : plugging.arguments)
            arguments += (arguments.empty() ? "" : " ") + word;
        std::vector<std::string> said;
        for (const bridge::Said& line : plugging.said)
            said.push_back(line.status);
        EXPECT_EQ(arguments, c.arguments) << c.name;
        EXPECT_EQ(said, c.said) << c.name;
        // The ROM must be asked exactly once per FM-PAC wanted, even when both slots are taken and
        // it is left out anyway, and never when no FM-PAC is wanted.
        EXPECT_EQ(asked, std::count(c.wanted.begin(), c.wanted.end(), E::FmPac)) << c.name << ": the ROM asked for";
    }
}

// The manual's table of what each item becomes: its lines, one per item, as the code's rows say.
TEST(SwitchTable, TheManualListsEveryItemsMeaningAsTheBridgeHasIt)
{
    std::ifstream file(std::filesystem::path(FERN_SOURCE_DIR) / "data" / "fmsx-dos.txt");
    std::ostringstream text;
    text << file.rdbuf();
    const std::string manual = text.str();
    // The item table is taken to begin at the first line starting "8. "; everything from there to
    // the end of the text is scanned.
    const std::size_t section = manual.find("\n8. ");
    ASSERT_NE(section, std::string::npos);
    std::istringstream lines(manual.substr(section));
    std::vector<std::string> listed, rows;
    // A listed line is four spaces, an optional "no ", a switch, an optional word, a quoted
    // caption, a colon and its meaning; other lines in the section are ignored.
    const std::regex itemLine(R"(    (no )?-[a-z0-9+]+( \S+)? "[^"]*": .*)");
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, itemLine))
            listed.push_back(line);
    using Kind = bridge::ItemMeaning::Kind;
    for (const bridge::ItemMeaning& item : bridge::openMsxItems()) {
        // An item with a word is written as its switch and word; one without is written as "no"
        // and the switch.
        std::string line = "    " + (item.word ? std::string(item.name) + " " + std::string(*item.word)
                                                : "no " + std::string(item.name)) +
                           " \"" + std::string(item.item) + "\": ";
        if (item.kind == Kind::OpenMsxOwn)
            line += "openMSX's own";
        if (item.kind == Kind::Plugged)
            line += "-ext " + std::string(bridge::openMsxName(item.extension));
        if (item.kind == Kind::Ignored)
            line += "ignored: " + std::string(item.why);
        // Settings follow the kind's text, the first as "set a" and later ones as ", set b".
        for (std::size_t i = 0; i < item.settings.size(); ++i)
            line += (i ? ", set " : "set ") + std::string(item.settings[i]);
        rows.push_back(line);
    }
    // Equal vectors require the same lines in the same order and number.
    EXPECT_EQ(listed, rows);
}

TEST(SwitchTable, NoSwitchNameIsSpelledInTheBridgeOutsideTheSharedTable)
{
    namespace fs = std::filesystem;
    std::vector<std::string> spelled;
    // Only files directly in src/bridge are read; subdirectories are not descended into.
    for (const auto& entry : fs::directory_iterator(fs::path(FERN_SOURCE_DIR) / "src" / "bridge")) {
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            // openMSX's own drive options share the launcher's names; they are declared once.
            if (line.starts_with("constexpr const char* openMsx"))
                continue;
            // A name counts as spelled only when it appears in quotes exactly, so a switch name
            // inside a longer string literal is not reported.
            for (const switches::Switch& s : switches::All)
                if (line.find("\"" + std::string(s.name) + "\"") != std::string::npos)
                    spelled.push_back(entry.path().filename().string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    // As above, front() is evaluated only on failure, when at least one spelling was found.
    EXPECT_TRUE(spelled.empty()) << spelled.front();
}

} // namespace
} // namespace fern

// The bridge reads the launcher's switches from the one shared table: every switch it knows, what
// follows it and what openMSX makes of it come from there, never from a list of its own.

#include "bridge/openmsx_arguments.h"
#include "bridge/option_line.h"
#include "options/option_table.h"
#include "options/switches.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
        if (s.kind == Kind::Path)
            line += " path" + std::to_string(s.order) + ".bin";
        else if (s.kind == Kind::Value)
            line += " " + std::to_string(s.order);
    }
    return line;
}

TEST(SwitchTable, EverySwitchRoundTripsThroughTheBridgesParser)
{
    for (const switches::Switch& flag : switches::All) {
        if (flag.kind != Kind::Flag)
            continue;
        const bridge::OptionLine parsed =
            bridge::parseOptionLine(lineWith(flag.name), [](const std::string&) { return false; });
        EXPECT_TRUE(parsed.unknown.empty()) << parsed.unknown.front();
        for (const switches::Switch& s : switches::All) {
            if (s.kind == Kind::Flag && s.name != flag.name) {
                EXPECT_FALSE(parsed.has(s.name)) << s.name;
                continue;
            }
            EXPECT_EQ(parsed.value(s.name), s.kind == Kind::Value ? std::to_string(s.order) : "") << s.name;
        }
        std::vector<std::string> paths, expected{"game.rom"};
        for (const bridge::PathValue& path : parsed.paths)
            paths.push_back(path.path);
        for (const switches::Switch& s : switches::All)
            if (s.kind == Kind::Path)
                expected.push_back("path" + std::to_string(s.order) + ".bin");
        EXPECT_EQ(paths, expected);
    }
}

TEST(SwitchTable, EverySwitchTheLauncherWritesIsInTheSharedTableInItsOrder)
{
    int order = switches::find(switches::DiskB)->order;
    for (const OptionRow& row : optionTable()) {
        const bool flags = row.switchRule.form == SwitchRule::Form::FlagPerItem;
        std::vector<std::string_view> names;
        if (flags)
            names = row.switchRule.values;
        else if (row.switchRule.form != SwitchRule::Form::None)
            names = {row.switchRule.name};
        // A row's items are alternatives: they stand at one place of the order.
        const int before = order;
        for (const std::string_view name : names) {
            if (name.empty())
                continue;
            const switches::Switch* known = switches::find(name);
            ASSERT_NE(known, nullptr) << name;
            EXPECT_EQ(known->kind, flags ? Kind::Flag : Kind::Value) << name;
            EXPECT_GT(known->order, before) << name << " is written before a switch it follows";
            order = std::max(order, known->order);
        }
    }
    EXPECT_LT(order, switches::find(switches::Tape)->order);
}

TEST(SwitchTable, EverySwitchHasOneMeaningForOpenMsx)
{
    const auto& meanings = bridge::openMsxMeanings();
    ASSERT_EQ(meanings.size(), switches::All.size());
    for (std::size_t i = 0; i < meanings.size(); ++i) {
        EXPECT_EQ(meanings[i].name, switches::All[i].name);
        EXPECT_EQ(meanings[i].use == bridge::Use::Setting, meanings[i].setting != nullptr) << meanings[i].name;
    }
}

TEST(SwitchTable, NoSwitchNameIsSpelledInTheBridgeOutsideTheSharedTable)
{
    namespace fs = std::filesystem;
    std::vector<std::string> spelled;
    for (const auto& entry : fs::directory_iterator(fs::path(FERN_SOURCE_DIR) / "src" / "bridge")) {
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            // openMSX's own drive options share the launcher's names; they are declared once.
            if (line.starts_with("constexpr const char* openMsx"))
                continue;
            for (const switches::Switch& s : switches::All)
                if (line.find("\"" + std::string(s.name) + "\"") != std::string::npos)
                    spelled.push_back(entry.path().filename().string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    EXPECT_TRUE(spelled.empty()) << spelled.front();
}

} // namespace
} // namespace fern

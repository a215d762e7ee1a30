// The settings loader fed random bytes: it never crashes, never reads outside the text, and every
// control stays in a state it can have. (The libFuzzer target in fuzz/ does the same with
// coverage guidance where clang is at hand.)

#include "form_fixture.h"
#include "settings_invariants.h"

#include <random>

namespace fern::test {
namespace {

class SettingsRandom : public FormFixture {};

TEST_F(SettingsRandom, AnyBytesLeaveEveryControlInAPossibleState)
{
    started();
    std::mt19937 random(20261208);
    const std::string likely = "0123456789#\r\n-";
    const std::string valid = "1000005000000026" "15#10000\r\n";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        switch (round % 3) {
        case 0: { // bytes of any value, NULs included
            text.resize(std::uniform_int_distribution<std::size_t>(0, 40)(random));
            for (char& c : text)
                c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
            break;
        }
        case 1: { // digits, "#" and line breaks in any order
            text.resize(std::uniform_int_distribution<std::size_t>(0, 30)(random));
            for (char& c : text)
                c = likely[std::uniform_int_distribution<std::size_t>(0, likely.size() - 1)(random)];
            break;
        }
        default: { // a good line with one byte changed, or cut short
            text = valid;
            const auto at = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            if (random() % 2)
                text[at] = static_cast<char>(random());
            else
                text.resize(at);
        }
        }
        files.files[path("settings.CFG")] = text;
        try {
            form->LoadknopClick();
        } catch (const Error&) {
        }
        ASSERT_EQ(settingsInvariantBroken(*form), "") << "after loading " << ::testing::PrintToString(text);
    }
}

TEST_F(SettingsRandom, AVeryLongLineWithoutBreakLoadsItsFirstFields)
{
    started();
    files.files[path("settings.CFG")] = "2000005000000026" "15#25000" + std::string(1 << 20, '7');
    form->LoadknopClick();
    EXPECT_EQ(form->computer.itemIndex(), 2);
    EXPECT_EQ(form->TrackBar1.position(), 250);
}

} // namespace
} // namespace fern::test

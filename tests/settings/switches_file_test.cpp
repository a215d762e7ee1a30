// The launcher's own switches in one key=value file beside settings.CFG.

#include "core/error.h"
#include "fakes.h"
#include "settings/switches_file.h"

#include <gtest/gtest.h>

namespace fern::test {
namespace {

TEST(SwitchesFile, ASwitchWrittenKeepsEveryOtherLineAndTheOldDetectionLineIsReadUntilThen)
{
    // Each case gives the contents of cartridge.CFG and switches.CFG before it runs (absent when
    // empty), one switch to write, the switches.CFG expected afterwards, and how DetectType reads
    // before the write.
    struct Case {
        const char* name;
        std::optional<std::string> legacy, before;
        const char* key;
        bool on;
        std::string after;
        bool detectBefore;
    };
    // In "the old line carried over", only cartridge.CFG exists and it holds DetectType=0, so
    // DetectType reads off. Writing AskToAdd then puts that line into the new file ahead of
    // AskToAdd=0. Lines that end in a bare "\n", or in nothing, come back ending in "\r\n".
    const Case cases[] = {
        {"nothing yet", {}, {}, "AskToAdd", false, "AskToAdd=0\r\n", true},
        {"the old line carried over", "DetectType=0\r\n", {}, "AskToAdd", false, "DetectType=0\r\nAskToAdd=0\r\n", false},
        {"the old line read as before", "DetectType=1 and more", {}, "DetectType", false, "DetectType=0\r\n", true},
        {"an old file of anything else is off", "junk", {}, "AskToAdd", true, "DetectType=0\r\nAskToAdd=1\r\n", false},
        {"the new file wins", "DetectType=0\r\n", "DetectType=1\n", "AskToAdd", true, "DetectType=1\r\nAskToAdd=1\r\n", true},
        {"unknown keys and lines kept in place", {}, "Future=x=y\r\n# a note\r\nAskToAdd=1\r\nLast=2",
         "AskToAdd", false, "Future=x=y\r\n# a note\r\nAskToAdd=0\r\nLast=2\r\n", true},
        {"a repeated key written once", {}, "AskToAdd=1\r\nAskToAdd=1\r\n", "AskToAdd", false, "AskToAdd=0\r\n", true},
    };
    for (const Case& c : cases) {
        FakeFileSystem files;
        files.addDirectory("/app");
        if (c.legacy)
            files.addFile("/app/cartridge.CFG", *c.legacy);
        if (c.before)
            files.addFile("/app/switches.CFG", *c.before);
        const AppPaths paths("/app/");
        SwitchesFile switches(files, paths);
        EXPECT_EQ(switches.isOn("DetectType", true), c.detectBefore) << c.name;
        switches.setOn(c.key, c.on);
        EXPECT_EQ(files.read("/app/switches.CFG"), c.after) << c.name;
        // The default passed is the opposite of the value written, so a pass shows that the stored
        // line was read rather than the default.
        EXPECT_EQ(switches.isOn(c.key, !c.on), c.on) << c.name;
        EXPECT_EQ(files.read("/app/cartridge.CFG"), c.legacy) << c.name << ": the old file is left as it was";
    }
}

// A file that is there but cannot be read is not written over: its other switches would be lost.
TEST(SwitchesFile, AnUnreadableFileIsNotReplaced)
{
    FakeFileSystem files;
    files.addFile("/app/switches.CFG", "Future=1\r\n");
    files.unreadable.insert("/app/switches.CFG");
    const AppPaths paths("/app/");
    SwitchesFile switches(files, paths);
    // An unreadable file reads as the default given, yet setOn throws instead of writing over it.
    EXPECT_TRUE(switches.isOn("AskToAdd", true));
    EXPECT_THROW(switches.setOn("AskToAdd", false), Error);
    EXPECT_EQ(files.files["/app/switches.CFG"], "Future=1\r\n");
}

} // namespace
} // namespace fern::test

/*
 * Tests copying an installed template folder into the player's data folder, later refreshes from
 * newer templates, the lookup of the installed template and bridge, and the choice of the player's
 * data folder from the environment. The DataFolder fixture lays out a scratch root with the
 * template under share/fern and the player's folder under home/fern. Each test writes files there,
 * runs refreshFromTemplate through refresh(), and checks the TemplateRefresh name lists, file
 * contents and the manifest file named TemplateManifestName in the data folder. The last test
 * changes HOME and XDG_DATA_HOME and sets HOME back afterwards.
 */
#include "platform/native/data_folder.h"

#include "core/error.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace fern {
namespace {

namespace fs = std::filesystem;

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // shared sits at share/fern under the root, so root/bin counts as an installed program
        // folder for installedTemplate in the layout test.
        root = test::scratchFolder("data");
        shared = root / "share" / "fern";
        // The data folder is not created here: refresh() must make it, which is why a file at
        // root/home makes it fail.
        data = root / "home" / "fern";
        fs::create_directories(shared);
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& text) { test::writeFile(path, text); }
    static std::string read(const fs::path& path) { return test::slurp(path); }
    // A newer template: new text and a time that differs from the one recorded at the copy.
    void renew(const std::string& name, const std::string& text)
    {
        write(shared / name, text);
        // Moving the time 5 s forward makes it differ from the recorded time even when the new
        // text is written within the same clock tick as the first copy.
        fs::last_write_time(shared / name, fs::last_write_time(shared / name) + std::chrono::seconds(5));
    }
    // Both folders are passed as strings without a trailing slash.
    TemplateRefresh refresh() { return refreshFromTemplate(shared.string(), data.string()); }

    fs::path root, shared, data;
};

TEST_F(DataFolder, FirstStartCopiesTheTemplateWithItsProgramsStillRunnable)
{
    write(shared / "settings.CFG", "1000\r\n");
    write(shared / "emulator" / "fern-bridge", "#!/bin/sh\n");
    fs::permissions(shared / "emulator" / "fern-bridge", fs::perms::owner_exec, fs::perm_options::add);

    const TemplateRefresh first = refresh();
    // Names are relative to the template with forward slashes, so a file in a subfolder is listed
    // as "emulator/fern-bridge".
    EXPECT_EQ(first.added, (std::vector<std::string>{"emulator/fern-bridge", "settings.CFG"}));
    EXPECT_EQ(read(data / "settings.CFG"), "1000\r\n");
    // The owner-execute bit added to the template file must survive the copy.
    EXPECT_NE(fs::status(data / "emulator" / "fern-bridge").permissions() & fs::perms::owner_exec, fs::perms::none);
    // The manifest lists each copied name after a space and ends it with a newline.
    EXPECT_NE(read(data / TemplateManifestName).find(" settings.CFG\n"), std::string::npos);

    // When nothing has changed, a second refresh reports nothing and leaves the manifest
    // unwritten, as its unchanged write time shows.
    const auto manifestTime = fs::last_write_time(data / TemplateManifestName);
    const TemplateRefresh second = refresh();
    EXPECT_TRUE(second.added.empty() && second.replaced.empty() && second.kept.empty());
    EXPECT_EQ(fs::last_write_time(data / TemplateManifestName), manifestTime);
}

TEST_F(DataFolder, ANewerTemplateReplacesOnlyWhatThePlayerLeftUnchanged)
{
    for (const char* name : {"settings.CFG", "emulator/fern-bridge", "music/1.mid", "notes.txt",
                             "emulator/fmsx-dos.exe", "tips.txt"})
        write(shared / name, std::string("old ") + name);
    // A file that existed before any copy is the player's, so even a newer template never
    // overwrites it and it is reported as kept.
    write(data / "notes.txt", "the player's own notes"); // there before the first copy
    refresh();

    write(data / "settings.CFG", "the player's settings");
    write(data / "tips.txt", "the player's tips");
    // Deleting a copied file brings it back as added, with the template's unchanged old text.
    fs::remove(data / "music" / "1.mid");
    // The newer template no longer brings these two.
    fs::remove(shared / "emulator" / "fmsx-dos.exe");
    fs::remove(shared / "tips.txt");
    for (const char* name : {"settings.CFG", "emulator/fern-bridge", "notes.txt", "music/2.mid"})
        renew(name, std::string("new ") + name);
    // Expected outcomes: settings.CFG and notes.txt were changed or owned by the player and stay;
    // fern-bridge was untouched and is replaced; both music files are added; fmsx-dos.exe,
    // untouched and gone from the template, is removed; tips.txt, edited and gone from the
    // template, stays on disk.
    const TemplateRefresh upgrade = refresh();

    const std::map<std::string, std::string> expected{
        {"settings.CFG", "the player's settings"},
        {"emulator/fern-bridge", "new emulator/fern-bridge"},
        {"music/1.mid", "old music/1.mid"},
        {"music/2.mid", "new music/2.mid"},
        {"notes.txt", "the player's own notes"},
        {"tips.txt", "the player's tips"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(read(data / name), text) << name;
    EXPECT_EQ(upgrade.added, (std::vector<std::string>{"music/1.mid", "music/2.mid"}));
    EXPECT_EQ(upgrade.replaced, std::vector<std::string>{"emulator/fern-bridge"});
    EXPECT_EQ(upgrade.kept, (std::vector<std::string>{"notes.txt", "settings.CFG"}));
    EXPECT_EQ(upgrade.removed, std::vector<std::string>{"emulator/fmsx-dos.exe"});
    EXPECT_FALSE(fs::exists(data / "emulator" / "fmsx-dos.exe"));
    // tips.txt leaves the manifest even though its file stays.
    EXPECT_EQ(read(data / TemplateManifestName).find("tips.txt"), std::string::npos);

    // The kept settings stay kept at every later start, the replaced file is not copied again.
    const TemplateRefresh later = refresh();
    EXPECT_TRUE(later.replaced.empty() && later.added.empty() && later.removed.empty());
}

TEST_F(DataFolder, AManifestThatIsNoRegularFileKeepsEveryFileThere)
{
    write(shared / "settings.CFG", "new");
    write(data / "settings.CFG", "the player's settings");
    fs::create_directories(data);
    // The manifest is a symbolic link to an endless device; it must count as no record at all, so
    // the existing settings.CFG is treated as the player's and kept.
    fs::create_symlink("/dev/zero", data / TemplateManifestName);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(refresh().kept, std::vector<std::string>{"settings.CFG"});
    // Read as a stream, the link fed one endless line until memory ran out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(read(data / "settings.CFG"), "the player's settings");
}

TEST_F(DataFolder, AFolderThatCannotBeMadeIsNamedInTheError)
{
    write(shared / "settings.CFG", "1000\r\n");
    // A regular file where the home folder must go makes folder creation fail; the Error must name
    // that blocking path.
    write(root / "home", "a file where the folder should be");
    try {
        refresh();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find((root / "home").string()), std::string::npos) << e.what();
    }
}

TEST_F(DataFolder, OnlyTheInstalledLayoutHasATemplate)
{
    fs::create_directories(root / "bin");
    fs::create_directories(root / "build" / "app");
    // The template is found from the program folder's sibling share/fern and is returned with a
    // trailing slash; a build folder has no such sibling.
    EXPECT_EQ(installedTemplate((root / "bin").string() + "/"), shared.string() + "/");
    EXPECT_EQ(installedTemplate((root / "build" / "app").string() + "/"), std::nullopt);
    EXPECT_EQ(installedBridge((root / "bin").string() + "/"), std::nullopt);
    // The bridge is looked for at libexec/fern/fern-bridge beside the program folder.
    write(root / "libexec" / "fern" / "fern-bridge", "#!/bin/sh\n");
    EXPECT_EQ(installedBridge((root / "bin").string() + "/"), (root / "libexec" / "fern" / "fern-bridge").string());
    // Without the template, the bridge is not reported either, even though its file is still
    // there.
    fs::remove_all(root / "share");
    EXPECT_EQ(installedTemplate((root / "bin").string() + "/"), std::nullopt);
    EXPECT_EQ(installedBridge((root / "bin").string() + "/"), std::nullopt);
}

TEST(PlayerDataFolder, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath)
{
    // An unset HOME is saved as an empty string.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/home/player", 1);
    // Unset, empty and relative XDG_DATA_HOME all fall back to HOME/.local/share; an absolute one
    // is used with fern appended and no doubled slash.
    const struct {
        const char* xdgDataHome;
        const char* folder;
    } cases[] = {
        {nullptr, "/home/player/.local/share/fern/"},
        {"", "/home/player/.local/share/fern/"},
        {"relative/data", "/home/player/.local/share/fern/"},
        {"/data/", "/data/fern/"},
    };
    for (const auto& c : cases) {
        if (c.xdgDataHome)
            ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // Every answer ends with a slash.
        EXPECT_EQ(playerDataFolder(), c.folder) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

} // namespace
} // namespace fern

#include "core/paths.h"
#include "core/text.h"
#include "fakes.h"
#include "platform/std_file_system.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>

namespace fern {
namespace {

TEST(Paths, NamesAndExtensions)
{
    EXPECT_EQ(fileNameOf("/GAMES/KNIGHT.ROM"), "KNIGHT.ROM");
    EXPECT_EQ(fileNameOf("KNIGHT.ROM"), "KNIGHT.ROM");
    EXPECT_EQ(fileNameOf("/a/b/"), "");
    EXPECT_EQ(extensionOf("KNIGHT.ROM"), ".ROM");
    EXPECT_EQ(extensionOf("a.b.dsk"), ".dsk");
    EXPECT_EQ(extensionOf("README"), "");
    EXPECT_EQ(withoutExtension("a.b.dsk"), "a.b");
    EXPECT_EQ(withoutExtension("README"), "README");
}

TEST(Paths, ANameShowsWithItsOwnLettersInUtf8OrTheOldLatin1)
{
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE.rom", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE.rom"},
        {"Caf\xE9 \xDC.rom", "Caf\xC3\xA9 \xC3\x9C.rom"},
        {"It\x92s \x80 \x81", "It\xE2\x80\x99s \xE2\x82\xAC \xEF\xBF\xBD"}, // Windows' own, one it lacks
        {"\xC3", "\xC3\x83"},                                    // a character cut at the end
        {"\xC0\xAF \xED\xA0\x80", "\xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // overlong; a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},       // past U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayUtf8(c.bytes), c.shown) << c.bytes;
}

TEST(Paths, ArgumentsAreMadeAbsolute)
{
    EXPECT_EQ(absoluteArgument("GAME.ROM", "/home/p"), "/home/p/GAME.ROM");
    EXPECT_EQ(absoluteArgument("./roms/GAME.ROM", "/home/p/"), "/home/p/roms/GAME.ROM");
    EXPECT_EQ(absoluteArgument("/abs/GAME.ROM", "/home/p"), "/abs/GAME.ROM");
    EXPECT_EQ(absoluteArgument("a:b.rom", "/home"), "/home/a:b.rom");
    EXPECT_EQ(absoluteArgument("", "/home"), "");
}

TEST(AppPaths, FormsPathsExactlyAndFindsFilesWithoutRegardToCase)
{
    test::FakeFileSystem files;
    files.addFile("/FRONT/Images/Cover.BMP");
    files.addFile("/FRONT/emulator/fMSX-DOS.exe");
    const AppPaths paths("/FRONT");
    EXPECT_EQ(paths.directory(), "/FRONT/");
    EXPECT_EQ(paths.path({"images", "cover.bmp"}), "/FRONT/images/cover.bmp");
    EXPECT_EQ(paths.find(files, {"images", "cover.bmp"}), "/FRONT/Images/Cover.BMP");
    EXPECT_EQ(paths.find(files, {"emulator", "fmsx-dos.exe"}), "/FRONT/emulator/fMSX-DOS.exe");
    EXPECT_EQ(paths.find(files, {"images", "missing.bmp"}), "/FRONT/images/missing.bmp");
    files.addFile("/FRONT/emulator/fmsx-dos.exe");
    EXPECT_EQ(paths.find(files, {"emulator", "fmsx-dos.exe"}), "/FRONT/emulator/fmsx-dos.exe")
        << "an exact match wins";
    files.listings = 0;
    paths.find(files, {"emulator", "fmsx-dos.exe"});
    EXPECT_EQ(files.listings, 0) << "an exact match is found without reading a folder";
    files.addFile("/FRONT/images/other.bmp");
    EXPECT_EQ(paths.find(files, {"images", "cover.bmp"}), "/FRONT/Images/Cover.BMP")
        << "a folder spelled exactly that lacks the file leaves the other spellings to try";
}

class RealFiles : public ::testing::Test {
protected:
    RealFiles()
    {
        dir = test::scratchFolder("paths");
    }
    ~RealFiles() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir;
    StdFileSystem files;
};

TEST_F(RealFiles, ReplacingWritesWholeBytesAndLeavesNoTemporaryFile)
{
    const std::string path = (dir / "FERN.CFG").string();
    ASSERT_TRUE(files.writeReplacing(path, std::string("a\0b\r\n", 5)));
    ASSERT_TRUE(files.writeReplacing(path, "second\r\n"));
    EXPECT_EQ(files.read(path, 1024), "second\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(RealFiles, AFailedReplaceLeavesTheOldFile)
{
    write("settings.CFG", "old");
    EXPECT_FALSE(files.writeReplacing((dir / "missing" / "settings.CFG").string(), "x"));
    EXPECT_FALSE(files.writeReplacing(dir.string(), "x")) << "a directory is no file";
    EXPECT_EQ(files.read((dir / "settings.CFG").string(), 1024), "old");
}

TEST_F(RealFiles, ListingFollowsLinksAndMarksBrokenOnes)
{
    write("GAME.ROM", "");
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "GAME.ROM", dir / "link.rom");
    std::filesystem::create_symlink(dir / "gone.rom", dir / "broken.rom");
    const auto entries = files.list(dir.string());
    ASSERT_TRUE(entries);
    std::map<std::string, DirEntry::Kind> kinds;
    for (const auto& e : *entries)
        kinds[e.name] = e.kind;
    EXPECT_EQ(kinds["GAME.ROM"], DirEntry::Kind::File);
    EXPECT_EQ(kinds["link.rom"], DirEntry::Kind::File);
    EXPECT_EQ(kinds["broken.rom"], DirEntry::Kind::Other);
    EXPECT_EQ(kinds["sub"], DirEntry::Kind::Directory);
    EXPECT_FALSE(files.list((dir / "nope").string()));
    EXPECT_FALSE(files.read((dir / "nope").string(), 1024));
    EXPECT_FALSE(files.read(dir.string(), 1024));
}

// Only a regular file within its limit is read: a link to a file that fails to read, a device that
// never ends and a FIFO no one writes to are each refused at once, never thrown or waited on.
TEST_F(RealFiles, ReadsOnlyARegularFileWithinItsLimit)
{
    namespace fs = std::filesystem;
    write("four", "1234");
    fs::create_symlink("/proc/self/mem", dir / "mem");
    fs::create_symlink("/dev/zero", dir / "zero");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    // `start`: what a read of the file's beginning gives.
    struct Case { std::string path; std::size_t limit; std::optional<std::string> bytes, start; };
    const Case cases[] = {
        {(dir / "four").string(), 4, "1234", "1234"},
        {(dir / "four").string(), 3, std::nullopt, "123"},
        {(dir / "mem").string(), 1 << 20, std::nullopt, std::nullopt},
        {(dir / "zero").string(), 1 << 20, std::nullopt, std::nullopt},
        {(dir / "fifo").string(), 1 << 20, std::nullopt, std::nullopt},
        {(dir / "folder").string(), 1 << 20, std::nullopt, std::nullopt},
        {(dir / "gone").string(), 1 << 20, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files.read(c.path, c.limit), c.bytes) << c.path << " up to " << c.limit;
        EXPECT_EQ(files.readStart(c.path, c.limit), c.start) << c.path << " up to " << c.limit;
    }
    // Files of /proc say they are empty and are not.
    const auto mounts = files.read("/proc/self/mounts", 1 << 20);
    ASSERT_TRUE(mounts);
    EXPECT_NE(mounts->find(" / "), std::string::npos);
    EXPECT_EQ(files.readStart("/proc/self/mounts", 4), mounts->substr(0, 4));
}

TEST_F(RealFiles, FindsFilesWithoutRegardToCaseOnDisk)
{
    std::filesystem::create_directory(dir / "Images");
    write("Images/MSX2.BMP", "BM");
    const AppPaths paths(dir.string());
    EXPECT_EQ(paths.find(files, {"images", "msx2.bmp"}), (dir / "Images" / "MSX2.BMP").string());
}

TEST(Mounts, OffersDataVolumesAndSkipsPseudoFileSystems)
{
    const char* mounts = "proc /proc proc rw 0 0\n"
                         "/dev/sda1 / ext4 rw 0 0\n"
                         "/dev/sda2 /home ext4 rw 0 0\n"
                         "/dev/sdb1 /media/player/MSX\\040GAMES vfat rw 0 0\n"
                         "tmpfs /run tmpfs rw 0 0\n"
                         "/dev/sda3 /boot/efi vfat rw 0 0\n"
                         "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
                         "server:/roms /mnt/roms nfs4 rw 0 0\n"
                         "garbage\n";
    EXPECT_EQ(browsableMountPoints(mounts),
              (std::vector<std::string>{"/home", "/media/player/MSX GAMES", "/mnt/roms"}));
}

} // namespace
} // namespace fern

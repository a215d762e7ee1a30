// openMSX's software database read from a small file of our own, and ROM files hashed by their
// bytes, on the real file system.
#include "platform/native/xml_software_database.h"
#include "platform/native/file_hash.h"
#include "platform/std_file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern {
namespace {

namespace fs = std::filesystem;
using State = SoftwareDatabase::State;
using Parse = XmlSoftwareDatabase::Parse;

constexpr const char* Database = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE softwaredb SYSTEM "softwaredb1.dtd">
<softwaredb timestamp="1">
<![CDATA[ credits ]]>
<software>
  <title>Knightmare</title><system>MSX</system><company>Konami</company><year>1986</year><country>JP</country>
  <dump><megarom><type>Konami</type><hash algo="sha1">AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA</hash></megarom></dump>
  <dump><original value="true">GoodMSX</original><megarom><hash>bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb</hash><type>16kb</type></megarom></dump>
</software>
<software>
  <title>Zanac</title><system>MSX</system><company>Pony Canyon</company><year>1986</year><country>JP</country>
  <dump><rom><start>0x4000</start><hash>cccccccccccccccccccccccccccccccccccccccc</hash></rom></dump>
  <dump><rom><hash algo="ripemd160">dddddddddddddddddddddddddddddddddddddddd</hash></rom></dump>
</software>
</softwaredb>
)";

class SoftwareDatabaseFile : public ::testing::Test {
protected:
    StdFileSystem files;
    SoftwareDatabaseFile() : dir(fs::temp_directory_path() / ("fern-softdb-" + std::to_string(::getpid())))
    {
        fs::create_directories(dir);
    }
    ~SoftwareDatabaseFile() override { fs::remove_all(dir); }
    std::string write(const char* name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(SoftwareDatabaseFile, KnowsEachDumpByItsSha1WithOrWithoutTheAlgorithmNamed)
{
    const std::string path = write("softwaredb.xml", Database);
    struct Case { const char* sha1; const char* title; const char* year; const char* type; };
    const Case cases[] = {
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "Knightmare", "1986", "Konami"},
        {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "Knightmare", "1986", "16kb"},
        {"cccccccccccccccccccccccccccccccccccccccc", "Zanac", "1986", ""},
        {"eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", nullptr, nullptr, nullptr},
        // Another digest of the same length names no dump.
        {"dddddddddddddddddddddddddddddddddddddddd", nullptr, nullptr, nullptr},
    };
    for (Parse parse : {Parse::OnFirstNeed, Parse::Ahead}) {
        XmlSoftwareDatabase database(files, path, parse);
        EXPECT_EQ(database.state(), State::Ready);
        for (const Case& c : cases) {
            const auto dump = database.find(c.sha1);
            ASSERT_EQ(dump.has_value(), c.title != nullptr) << c.sha1;
            if (dump) {
                EXPECT_EQ(dump->title, c.title);
                EXPECT_EQ(dump->year, c.year);
                EXPECT_EQ(dump->type, c.type);
            }
        }
    }
    EXPECT_EQ(XmlSoftwareDatabase(files, path).find("cccccccccccccccccccccccccccccccccccccccc")->company, "Pony Canyon");
}

TEST_F(SoftwareDatabaseFile, AMissingOrBrokenFileIsSaidSoAndKnowsNothing)
{
    struct Case { std::string path; State state; };
    const Case cases[] = {
        {(dir / "none.xml").string(), State::Missing},
        {write("broken.xml", std::string(Database).substr(0, 600)), State::Unreadable},
        {write("other.xml", "<catalogue/>"), State::Unreadable},
    };
    for (const Case& c : cases) {
        XmlSoftwareDatabase database(files, c.path, Parse::Ahead);
        EXPECT_EQ(database.state(), c.state) << c.path;
        EXPECT_FALSE(database.find("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"));
    }
}

// A database written to blow a title up (an entity used thousands of times) neither eats the
// memory nor hands a label more than a line of text.
TEST_F(SoftwareDatabaseFile, AHostileDatabaseGivesNoHugeTitles)
{
    const auto database = [](std::size_t entity, int uses, const std::string& company) {
        std::string body;
        for (int i = 0; i < uses; ++i)
            body += "&t;";
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE softwaredb [<!ENTITY t \"" + std::string(entity, 'T') +
               "\">]>\n<softwaredb><software><title>" + body + "</title><company>" + company +
               "</company><dump><rom><hash>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa</hash></rom></dump></software>"
               "</softwaredb>\n";
    };
    struct Case { std::string bytes; State state; std::size_t title, company; };
    const Case cases[] = {
        {database(4000, 50000, "K"), State::Unreadable, 0, 0},
        {database(100, 20000, std::string(300, 'C')), State::Ready, 200, 200},
        {database(1, 3, "  Konami  "), State::Ready, 3, 6},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        XmlSoftwareDatabase database(files, write("hostile.xml", c.bytes));
        EXPECT_EQ(database.state(), c.state);
        const auto dump = database.find("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
        EXPECT_EQ(dump ? dump->title.size() : 0, c.title);
        EXPECT_EQ(dump ? dump->company.size() : 0, c.company);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.bytes.size() << " bytes";
    }
}

TEST_F(SoftwareDatabaseFile, RomFilesAreHashedByTheirBytes)
{
    XmlSoftwareDatabase database(files, (dir / "none.xml").string());
    // A name that is not valid UTF-8 reaches the file as it is.
    const auto digest = database.digest(write("abc-\xE9.rom", "abc"));
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->size, 3u);
    EXPECT_EQ(digest->sha1, "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_FALSE(database.digest((dir / "gone.rom").string()));
    EXPECT_FALSE(database.digest(dir.string())) << "a folder is no ROM file";
}

TEST_F(SoftwareDatabaseFile, AFileSwappedForAFifoWhileItIsHashedNeverHoldsTheCaller)
{
    XmlSoftwareDatabase database(files, (dir / "none.xml").string());
    const std::string rom = write("game.rom", "abc");
    const std::string fifo = (dir / "other").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Reader {
        const char* name;
        std::function<std::optional<std::string>()> sha1;
    };
    const Reader readers[] = {
        {"the cartridge's digest", [&]() -> std::optional<std::string> {
             const auto digest = database.digest(rom);
             return digest ? std::optional(digest->sha1) : std::nullopt;
         }},
        {"a file's hash", [&]() -> std::optional<std::string> {
             const auto hash = hashFile(rom, QCryptographicHash::Sha1);
             return hash ? std::optional(hash->hex) : std::nullopt;
         }},
    };
    for (const Reader& reader : readers) {
        // The two names trade their files as fast as they can while the reader reads.
        std::atomic<bool> reading{true};
        std::thread swapper([&] {
            while (reading)
                ::renameat2(AT_FDCWD, rom.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE);
        });
        // Until the reader has met both the file and the FIFO a few times, or for two seconds.
        auto reads = std::async(std::launch::async, [&] {
            std::pair<int, int> met{0, 0};
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while ((met.first < 50 || met.second < 50) && std::chrono::steady_clock::now() < until) {
                if (const auto sha1 = reader.sha1()) {
                    EXPECT_EQ(*sha1, "a9993e364706816aba3e25717850c26c9cd0d89d") << reader.name;
                    ++met.first;
                } else {
                    ++met.second;
                }
            }
            return met;
        });
        const bool done = reads.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        reading = false;
        swapper.join();
        // A reader stuck on the FIFO is let go (a writer comes and goes), so that the test can end.
        while (reads.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            for (const std::string& name : {rom, fifo})
                if (const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                    ::close(writer);
        EXPECT_TRUE(done) << reader.name << " waited on the FIFO";
        const auto [file, refused] = reads.get();
        EXPECT_GT(file, 0) << reader.name;
        EXPECT_GT(refused, 0) << reader.name;
        if (!fs::is_regular_file(rom))
            ::renameat2(AT_FDCWD, rom.c_str(), AT_FDCWD, fifo.c_str(), RENAME_EXCHANGE);
    }
}

} // namespace
} // namespace fern

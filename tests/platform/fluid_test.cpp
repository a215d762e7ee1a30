// The FluidSynth player with the system's soundfont, rendering into memory instead of a sound card.
#include "platform/native/fluid_midi_player.h"
#include "platform/native/mapped_soundfont.h"

#include "core/error.h"
#include "midi_writer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <unistd.h>

namespace fern {
namespace {

namespace fs = std::filesystem;

// 96 ticks a quarter at the default 120 beats a minute: three piano notes of half a second.
std::string threeNoteSong()
{
    tools::MidiTrack track;
    track.programChange(0, 0, 0);
    for (int i = 0; i < 3; ++i)
        track.note(96 * i, 96, 0, 60 + std::array{0, 4, 7}[i], 100);
    const auto bytes = tools::midiFile(96, {track});
    return {bytes.begin(), bytes.end()};
}

class FluidPlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The end of a song is found by a QTimer.
        static int argc = 1;
        static char name[] = "native_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            application = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application.reset(); }

    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("fluid_test_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        song = write("1.mid", threeNoteSong());
        player.onNotify = [this] { ++notices; };
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }
    void openAndPlay(const std::string& path)
    {
        player.setFileName(path);
        player.open();
        player.play();
    }

    static inline std::unique_ptr<QCoreApplication> application;
    fs::path folder;
    std::string song;
    int notices = 0;
    FluidMidiPlayer player{{standardSoundfonts(), false}};
};

TEST_F(FluidPlayer, PlaysASongWithSoundToItsEndAndGivesOneNotice)
{
    openAndPlay(song);
    const auto samples = player.render(10);
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(samples.size(), 2u * 44100 * 10) << "the song never ended";
    const auto loudest = std::max_element(samples.begin(), samples.end(),
                                          [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 1000);

    QElapsedTimer waited;
    waited.start();
    while (notices == 0 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(player.mode(), MidiPlayer::Stopped);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
    EXPECT_EQ(notices, 1);
}

TEST_F(FluidPlayer, PlaysFromTheStartAgainAfterAStop)
{
    openAndPlay(song);
    const auto whole = player.render(10).size();
    player.play();
    player.render(1);
    player.stop();
    player.play();
    EXPECT_EQ(player.render(10).size(), whole);
}

TEST_F(FluidPlayer, GivesOneNoticeForAPlayThatIsStoppedOrClosed)
{
    struct Case { const char* name; void (*end)(FluidMidiPlayer&); MidiPlayer::Mode after; };
    for (auto c : {Case{"stop", [](FluidMidiPlayer& p) { p.stop(); }, MidiPlayer::Stopped},
                   Case{"open", [](FluidMidiPlayer& p) { p.open(); }, MidiPlayer::Open},
                   Case{"play again", [](FluidMidiPlayer& p) { p.play(); }, MidiPlayer::Playing}}) {
        SCOPED_TRACE(c.name);
        notices = 0;
        openAndPlay(song);
        EXPECT_EQ(player.mode(), MidiPlayer::Playing);
        player.render(0);
        c.end(player);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(player.mode(), c.after);
        player.stop();
        player.stop();
        EXPECT_EQ(notices, c.after == MidiPlayer::Playing ? 2 : 1);
    }
}

TEST_F(FluidPlayer, OpenFailsOnAFileThatIsNoPlayableSongAndLeavesNothingOpen)
{
    const std::string noTracks{"MThd\x00\x00\x00\x06\x00\x00\x00\x00\x00\x60", 14};
    for (const auto& path : {(folder / "2.mid").string(), write("text.mid", "not a song\n"),
                             write("empty.mid", noTracks)}) {
        SCOPED_TRACE(path);
        openAndPlay(song);
        player.setFileName(path);
        try {
            player.open();
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_FALSE(player.isOpen());
        EXPECT_EQ(player.mode(), MidiPlayer::NotReady);
    }
}

TEST_F(FluidPlayer, StopWithNothingOpenFails)
{
    try {
        player.stop();
        ADD_FAILURE() << "stopped";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No MCI device open");
    }
}

// Soundfonts are read through a memory map: one that is cut off, empty or no soundfont at all must
// fail to load and the next one be tried.
TEST_F(FluidPlayer, AnUnusableSoundfontIsPassedOverAndNoneAtAllSaysWhatToInstall)
{
    const std::string real = standardSoundfonts().front();
    std::ifstream in(real, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 4096u) << real;
    fs::create_directories(folder / "folder.sf2");
    const std::vector<std::string> unusable{
        (folder / "missing.sf2").string(),
        (folder / "folder.sf2").string(),
        write("empty.sf2", ""),
        write("text.sf2", "not a soundfont\n"),
        write("cut.sf2", whole.substr(0, whole.size() - 100)),
        write("header.sf2", whole.substr(0, 12)),
    };
    for (const auto& bad : unusable) {
        SCOPED_TRACE(bad);
        FluidMidiPlayer alone{{{bad}, false}};
        alone.setFileName(song);
        try {
            alone.open();
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "No General MIDI soundfont: install timgm6mb-soundfont");
        }
        EXPECT_EQ(alone.mode(), MidiPlayer::NotReady);
    }

    auto withFallback = unusable;
    withFallback.push_back(real);
    FluidMidiPlayer fallback{{withFallback, false}};
    fallback.setFileName(song);
    fallback.open();
    fallback.play();
    const auto samples = fallback.render(10);
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](auto s) { return std::abs(s) > 1000; }));
}

// FluidSynth falls back to its own stdio loader when ours fails, so only a direct check shows that
// ours reads, seeks and refuses as fread() and fseek() would.
TEST(MappedSoundfont, ReadsAndSeeksWithinTheFileOnly)
{
    const fs::path folder = fs::temp_directory_path() / ("mapped_test_" + std::to_string(::getpid()));
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "ten") << "0123456789";
    std::ofstream(folder / "empty");
    for (const char* unusable : {"missing", "empty", "folder"})
        EXPECT_EQ(MappedSoundfont::open((folder / unusable).c_str()), nullptr) << unusable;

    void* file = MappedSoundfont::open((folder / "ten").c_str());
    ASSERT_NE(file, nullptr);
    std::string got;
    const auto read = [file, &got](fluid_long_long_t count) {
        return [file, &got, count] {
            got.assign(static_cast<size_t>(std::max<fluid_long_long_t>(count, 0)), '-');
            return MappedSoundfont::read(got.data(), count, file);
        };
    };
    const auto seek = [file](fluid_long_long_t offset, int origin) {
        return [file, offset, origin] { return MappedSoundfont::seek(file, offset, origin); };
    };
    struct Step { const char* what; std::function<int()> act; bool ok; fluid_long_long_t at; const char* bytes; };
    const Step steps[] = {
        {"read 4", read(4), true, 4, "0123"},
        {"skip 2", seek(2, SEEK_CUR), true, 6, nullptr},
        {"read 5 of the 4 left", read(5), false, 6, nullptr},
        {"read the last 4", read(4), true, 10, "6789"},
        {"read 0 at the end", read(0), true, 10, ""},
        {"read -1", read(-1), false, 10, nullptr},
        {"3 before the end", seek(-3, SEEK_END), true, 7, nullptr},
        {"past the end", seek(4, SEEK_CUR), false, 7, nullptr},
        {"before the start", seek(-1, SEEK_SET), false, 7, nullptr},
        {"back to the start", seek(-7, SEEK_CUR), true, 0, nullptr},
        {"to the very end", seek(10, SEEK_SET), true, 10, nullptr},
        {"an unknown origin", seek(0, 7), false, 10, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.act(), step.ok ? FLUID_OK : FLUID_FAILED);
        EXPECT_EQ(MappedSoundfont::tell(file), step.at);
        if (step.bytes) {
            EXPECT_EQ(got, step.bytes);
        }
    }
    EXPECT_EQ(MappedSoundfont::close(file), FLUID_OK);
    fs::remove_all(folder);
}

} // namespace
} // namespace fern

// The FluidSynth player with the system's soundfont, rendering into memory instead of a sound card.
#include "platform/native/fluid_midi_player.h"
#include "platform/native/mapped_soundfont.h"

#include "core/error.h"
#include "midi_writer.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// The file driver writes raw 16-bit stereo samples at the pace of a sound card, so the file
// tells how long the sound went on.
class FluidPlayer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The engine's reports reach the player through an event loop.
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
        player = make(withSoundfonts(standardSoundfonts()));
    }
    void TearDown() override
    {
        player.reset();
        fs::remove_all(folder);
    }

    static FluidMidiPlayer::Options withSoundfonts(std::vector<std::string> soundfonts)
    {
        FluidMidiPlayer::Options options;
        options.soundfonts = std::move(soundfonts);
        return options;
    }
    std::unique_ptr<FluidMidiPlayer> make(FluidMidiPlayer::Options options)
    {
        options.audioDrivers = {"file"};
        options.audioFile = sound().string();
        auto made = std::make_unique<FluidMidiPlayer>(std::move(options));
        made->onNotify = [this] { ++notices; };
        made->onFailure = [this](const std::string& failure) { failures.push_back(failure); };
        return made;
    }
    fs::path sound() const { return folder / "sound.raw"; }
    /// The samples written so far, left and right interleaved.
    std::vector<std::int16_t> samples() const
    {
        std::ifstream in(sound(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::int16_t> out(bytes.size() / 2);
        if (!out.empty()) // memcpy takes no null pointer, even for no bytes
            std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }
    static double seconds(const std::vector<std::int16_t>& samples) { return samples.size() / 2 / 44100.0; }
    static bool loud(const std::vector<std::int16_t>& samples)
    {
        return std::any_of(samples.begin(), samples.end(), [](auto s) { return std::abs(s) > 1000; });
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 10000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done();
    }
    static void pause(int ms)
    {
        waitFor([] { return false; }, ms);
    }

    /// What `action` printed on stderr.
    std::string terminal(const std::function<void()>& action)
    {
        std::fflush(stderr);
        const int saved = ::dup(2);
        const fs::path printed = folder / "stderr.txt";
        const int capture = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(capture, 2);
        action();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(capture);
        return test::slurp(printed);
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }
    void openAndPlay(const std::string& path)
    {
        player->setFileName(path);
        player->open();
        player->play();
    }

    static inline std::unique_ptr<QCoreApplication> application;
    fs::path folder;
    std::string song;
    int notices = 0;
    std::vector<std::string> failures;
    std::unique_ptr<FluidMidiPlayer> player;
};

// The song's last event is at 1.5 s: its end notice must come within 1.5 s of it, not once
// FluidSynth's voices and its own grace period have run out.
TEST_F(FluidPlayer, APlayAskedForBeforeTheSynthesizerIsReadySoundsOnceItIsAndEndsSoonAfterItsLastEvent)
{
    openAndPlay(song);
    EXPECT_EQ(player->mode(), MidiPlayer::Playing);
    pause(200);
    EXPECT_FALSE(fs::exists(sound())) << "nothing of FluidSynth before prepare()";

    player->prepare();
    ASSERT_TRUE(waitFor([this] { return notices > 0; }));
    const auto heard = samples();
    EXPECT_TRUE(loud(heard));
    EXPECT_GE(seconds(heard), 1.5);
    EXPECT_LE(seconds(heard), 1.5 + 1.5) << "the notice came too long after the last event";
    EXPECT_EQ(player->mode(), MidiPlayer::Stopped);
    pause(300);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(FluidPlayer, PlaysFromTheStartAgainAfterAStop)
{
    player->prepare();
    openAndPlay(song);
    ASSERT_TRUE(waitFor([this] { return seconds(samples()) > 0.5; }));
    player->stop();
    player->play();
    ASSERT_TRUE(waitFor([this] { return notices == 2; }));
    // Each play opens the output afresh, so the file holds the second play only: all of it.
    EXPECT_GE(seconds(samples()), 1.5);
}

TEST_F(FluidPlayer, GivesOneNoticeForAPlayThatIsStoppedOrClosedAndNeverWaitsForTheSynthesizer)
{
    player->prepare();
    struct Case { const char* name; void (*end)(FluidMidiPlayer&); MidiPlayer::Mode after; };
    for (auto c : {Case{"stop", [](FluidMidiPlayer& p) { p.stop(); }, MidiPlayer::Stopped},
                   Case{"open", [](FluidMidiPlayer& p) { p.open(); }, MidiPlayer::Open},
                   Case{"play again", [](FluidMidiPlayer& p) { p.play(); }, MidiPlayer::Playing}}) {
        SCOPED_TRACE(c.name);
        notices = 0;
        fs::remove(sound());
        openAndPlay(song);
        EXPECT_EQ(player->mode(), MidiPlayer::Playing);
        ASSERT_TRUE(waitFor([this] { return fs::exists(sound()); }));
        QElapsedTimer took;
        took.start();
        c.end(*player);
        EXPECT_LT(took.elapsed(), 10) << "the window waited for FluidSynth";
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(player->mode(), c.after);
        player->stop();
        player->stop();
        EXPECT_EQ(notices, c.after == MidiPlayer::Playing ? 2 : 1);
        pause(100);
        EXPECT_EQ(notices, c.after == MidiPlayer::Playing ? 2 : 1);
    }
}

// FluidSynth parses a song on its real-time audio thread: a song of 40 MB held it, and the stop
// that waited for it, for 25 s.
TEST_F(FluidPlayer, ABigSongStopsAtOnceAndOneOverAMegabyteIsRefused)
{
    // As many short notes as fit in a megabyte.
    tools::MidiTrack track;
    const int notes = 100000;
    for (int i = 0; i < notes; ++i)
        track.note(static_cast<std::uint32_t>(i), 1, 0, 40 + i % 40, 100);
    const auto file = tools::midiFile(96, {track});
    const std::string big{file.begin(), file.end()};
    ASSERT_GT(big.size(), FluidMidiPlayer::MaxSongBytes * 3 / 4);
    ASSERT_LE(big.size(), FluidMidiPlayer::MaxSongBytes);

    player->prepare();
    openAndPlay(write("big.mid", big));
    ASSERT_TRUE(waitFor([this] { return fs::exists(sound()); }));
    QElapsedTimer took;
    took.start();
    player->stop();
    EXPECT_LT(took.elapsed(), 10);
    EXPECT_EQ(notices, 1);

    const std::string tooBig = write("huge.mid", big + std::string(FluidMidiPlayer::MaxSongBytes + 1 - big.size(), '\0'));
    player->setFileName(tooBig);
    try {
        player->open();
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open song " + tooBig + ": it is larger than 1 MB, too large for a song");
    }
}

TEST_F(FluidPlayer, OpenFailsAtOnceOnAFileThatIsNoPlayableSongAndLeavesNothingOpen)
{
    const std::string noTracks{"MThd\x00\x00\x00\x06\x00\x00\x00\x00\x00\x60", 14};
    const std::string pipe = (folder / "pipe.mid").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(folder / "folder.mid");
    struct Case { std::string path; const char* why; };
    // No prepare(): the file is checked before the synthesizer is there.
    for (const auto& c : {Case{(folder / "2.mid").string(), "the file is missing or unreadable"},
                          Case{write("text.mid", "not a song\n"), "it is not a MIDI file"},
                          Case{write("empty.mid", noTracks), "it is not a MIDI file"},
                          Case{pipe, "it is not a MIDI file"},
                          Case{(folder / "folder.mid").string(), "it is not a MIDI file"}}) {
        SCOPED_TRACE(c.path);
        openAndPlay(song);
        player->setFileName(c.path);
        try {
            player->open();
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open song " + c.path + ": " + c.why);
        }
        EXPECT_FALSE(player->isOpen());
        EXPECT_EQ(player->mode(), MidiPlayer::NotReady);
    }
}

TEST_F(FluidPlayer, StopWithNothingOpenFails)
{
    try {
        player->stop();
        ADD_FAILURE() << "stopped";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No MCI device open");
    }
}

// Soundfonts are read through a memory map: one that is cut off, empty or no soundfont at all must
// fail to load and the next one be tried. With none, the failure is told once, cuts the play short
// with its notice, and each later open says it again.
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
    const std::string noSoundfont = "No General MIDI soundfont: install timgm6mb-soundfont";
    for (const auto& bad : unusable) {
        SCOPED_TRACE(bad);
        failures.clear();
        notices = 0;
        player = make(withSoundfonts({bad}));
        bool noticed = false;
        EXPECT_EQ(terminal([&] {
                      openAndPlay(song);
                      player->prepare();
                      noticed = waitFor([this] { return notices > 0; });
                  }),
                  "");
        ASSERT_TRUE(noticed);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].rfind(noSoundfont, 0), 0u) << failures[0];
        EXPECT_EQ(player->mode(), MidiPlayer::NotReady);
        player->setFileName(song);
        try {
            player->open();
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), failures[0].substr(0, failures[0].find('\n')));
        }
        pause(50);
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_EQ(notices, 1);
    }

    auto withFallback = unusable;
    withFallback.push_back(real);
    failures.clear();
    notices = 0;
    player = make(withSoundfonts(withFallback));
    player->prepare();
    openAndPlay(song);
    ASSERT_TRUE(waitFor([this] { return notices > 0; }));
    EXPECT_TRUE(loud(samples()));
    EXPECT_TRUE(failures.empty());
}

TEST_F(FluidPlayer, ASoundfontThatTakesTooLongToLoadIsAFailureOfItsOwn)
{
    // A pipe that nobody writes to: FluidSynth's own loader waits on it for ever.
    const std::string pipe = (folder / "pipe.sf2").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto options = withSoundfonts({pipe});
    options.loadLimit = std::chrono::milliseconds(300);
    player = make(options);
    openAndPlay(song);
    player->prepare();
    ASSERT_TRUE(waitFor([this] { return !failures.empty(); }, 5000));
    EXPECT_EQ(failures, std::vector<std::string>{"The General MIDI soundfont took too long to load\n" + pipe});
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(player->mode(), MidiPlayer::NotReady);
    // Lets the stuck loaders go, each of which opens the pipe in turn: they read nothing and fail.
    for (int i = 0; i < 40; ++i) {
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
        pause(5);
    }
}

// What FluidSynth and ALSA say goes into the failure's text, not onto the terminal.
TEST_F(FluidPlayer, NoAudioOutputIsAFailureThatHoldsWhatTheLibrariesSaidAndPrintsNothing)
{
    FluidMidiPlayer::Options alsaOnly;
    alsaOnly.audioDrivers = {"alsa"};
    alsaOnly.alsaDevice = "fern_no_such_device";
    player = std::make_unique<FluidMidiPlayer>(alsaOnly);
    player->onNotify = [this] { ++notices; };
    player->onFailure = [this](const std::string& failure) { failures.push_back(failure); };

    bool failed = false;
    const std::string printed = terminal([&] {
        openAndPlay(song);
        player->prepare();
        failed = waitFor([this] { return !failures.empty(); });
    });
    ASSERT_TRUE(failed);
    EXPECT_EQ(failures[0].rfind("No audio output: neither PulseAudio nor ALSA could be opened\n\n", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find("fern_no_such_device"), std::string::npos) << failures[0];
    EXPECT_EQ(printed, "");
    EXPECT_EQ(notices, 1);
    // Every later song ("&Next") fails with the same line, the libraries' lines behind it.
    player->setFileName(song);
    try {
        player->open();
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "No audio output: neither PulseAudio nor ALSA could be opened");
        EXPECT_NE(e.details().find("fern_no_such_device"), std::string::npos) << e.details();
    }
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

#include "platform/native/fluid_midi_player.h"

#include "core/error.h"

#include <QObject>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern {

namespace {

// The song's bytes, read once here: FluidSynth gets them from memory and never opens the file.
// Without O_NONBLOCK a pipe named like a song would block the window.
std::string readSong(const std::string& path)
{
    const auto failure = [&path](const std::string& why) { return Error("Cannot open song " + path + ": " + why); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw failure("the file is missing or unreadable");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw failure("it is not a MIDI file");
    if (static_cast<unsigned long long>(status.st_size) > FluidMidiPlayer::MaxSongBytes)
        throw failure("it is larger than 1 MB, too large for a song");
    // One byte more than the file has, to notice a file that grew since it was measured.
    std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failure("the file is missing or unreadable");
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
        if (have == bytes.size()) {
            if (have > FluidMidiPlayer::MaxSongBytes)
                throw failure("it is larger than 1 MB, too large for a song");
            bytes.resize(std::min(2 * have, FluidMidiPlayer::MaxSongBytes + 1));
        }
    }
    bytes.resize(have);
    return bytes;
}

// A MIDI header and at least one track chunk: anything less would end at once when played, and
// each end starts another song.
bool isPlayableMidi(const std::string& bytes)
{
    if (bytes.size() < 22 || bytes.compare(0, 4, "MThd") != 0 || bytes.compare(14, 4, "MTrk") != 0)
        return false;
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    return (byte(10) << 8 | byte(11)) > 0;
}

} // namespace

std::vector<std::string> standardSoundfonts()
{
    return {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
}

FluidMidiPlayer::FluidMidiPlayer() : FluidMidiPlayer(Options{}) {}

FluidMidiPlayer::FluidMidiPlayer(Options options) : m_options(std::move(options)), m_context(std::make_unique<QObject>())
{
    FluidEngine::Reports reports;
    reports.ready = [this] { post([this] { dropLoadLimit(); }); };
    reports.failed = [this](const std::string& failure) { post([this, failure] { fail(failure); }); };
    reports.ended = [this](unsigned play) {
        post([this, play] {
            if (m_playing && play == m_play)
                endPlay();
        });
    };
    m_engine = std::make_unique<FluidEngine>(
        FluidEngineOptions{m_options.soundfonts, m_options.audioDrivers, m_options.audioFile, m_options.alsaDevice},
        std::move(reports));
}

FluidMidiPlayer::~FluidMidiPlayer()
{
    // Ending the program ends the song without a notice: its receiver may be gone. The engine
    // goes first, so that none of its reports is posted any more.
    onNotify = nullptr;
    m_engine.reset();
}

void FluidMidiPlayer::post(std::function<void()> event)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(event), Qt::QueuedConnection);
}

// The time-out may be what fails: its timer is let go from the event loop, not inside its signal.
void FluidMidiPlayer::dropLoadLimit()
{
    if (m_loadLimit) {
        m_loadLimit->stop();
        m_loadLimit.release()->deleteLater();
    }
}

void FluidMidiPlayer::prepare()
{
    if (m_prepared || !m_failure.empty())
        return;
    m_prepared = true;
    m_loadLimit = std::make_unique<QTimer>();
    m_loadLimit->setSingleShot(true);
    QObject::connect(m_loadLimit.get(), &QTimer::timeout, m_context.get(), [this] {
        std::string failure = "The General MIDI soundfont took too long to load";
        for (const auto& soundfont : m_options.soundfonts)
            failure += "\n" + soundfont;
        fail(failure);
    });
    m_loadLimit->start(m_options.loadLimit);
    m_engine->start();
}

void FluidMidiPlayer::open()
{
    closeSong();
    if (!m_failure.empty())
        throw reportedError(m_failure);
    std::string bytes = readSong(m_fileName);
    if (!isPlayableMidi(bytes))
        throw Error("Cannot open song " + m_fileName + ": it is not a MIDI file");
    m_song = std::make_shared<const std::string>(std::move(bytes));
    m_open = true;
    m_mode = Open;
}

void FluidMidiPlayer::play()
{
    if (!m_open)
        throw Error("No MCI device open");
    if (m_playing)
        endPlay();
    m_playing = true;
    m_mode = Playing;
    m_engine->play(++m_play, m_song);
}

void FluidMidiPlayer::stop()
{
    if (!m_open)
        throw Error("No MCI device open");
    if (m_playing)
        endPlay();
    m_mode = Stopped;
}

// The one notice of a play: the song ended, was stopped or was closed.
void FluidMidiPlayer::endPlay()
{
    m_playing = false;
    m_mode = Stopped;
    m_engine->halt();
    if (onNotify)
        onNotify();
}

void FluidMidiPlayer::closeSong()
{
    if (m_playing)
        endPlay();
    m_open = false;
    m_song.reset();
    m_mode = NotReady;
}

void FluidMidiPlayer::fail(const std::string& failure)
{
    if (!m_failure.empty())
        return;
    m_failure = failure;
    dropLoadLimit();
    // Nothing of the engine is used any more; one stuck in its loading is left to itself.
    m_engine.reset();
    const bool wasPlaying = m_playing;
    m_playing = false;
    m_open = false;
    m_song.reset();
    m_mode = NotReady;
    if (onFailure)
        onFailure(failure);
    if (wasPlaying && onNotify)
        onNotify();
}

} // namespace fern

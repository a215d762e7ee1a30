#include "platform/native/fluid_midi_player.h"

#include "core/error.h"

#include "platform/native/fluid_api.h"
#include "platform/native/mapped_soundfont.h"

#include <QTimer>

#include <array>
#include <fstream>

namespace fern {

namespace {

constexpr int SampleRate = 44100;

// FluidSynth reports every missing preset and driver it tries on stderr; only its errors matter.
void quiet(int, const char*, void*) {}

void quietLogging(const FluidApi& fluid)
{
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid.fluid_set_log_function(level, quiet, nullptr);
}

// A header that fluid_is_midifile accepts and at least one track chunk: anything less would end
// at once when played, and each end starts another song.
bool isPlayableMidiFile(const FluidApi& fluid, const std::string& path)
{
    if (!fluid.fluid_is_midifile(path.c_str()))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::array<char, 22> head{};
    in.read(head.data(), head.size());
    const auto byte = [&head](int i) { return static_cast<unsigned char>(head[i]); };
    const int tracks = byte(10) << 8 | byte(11);
    return in.gcount() == static_cast<std::streamsize>(head.size()) && tracks > 0 &&
           std::string(head.data() + 14, 4) == "MTrk";
}

} // namespace

std::vector<std::string> standardSoundfonts()
{
    return {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
}

/// The synthesizer with its soundfont, made once on the loading thread.
struct FluidMidiPlayer::Synth {
    const FluidApi* fluid = FluidApi::load();
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool hasSoundfont = false;

    Synth()
    {
        if (!fluid)
            return;
        quietLogging(*fluid);
        settings = fluid->new_fluid_settings();
        // A long period: an audio thread that wakes 43 times a second instead of hundreds.
        fluid->fluid_settings_setint(settings, "audio.period-size", 1024);
        fluid->fluid_settings_setint(settings, "audio.periods", 4);
        fluid->fluid_settings_setnum(settings, "synth.sample-rate", SampleRate);
        fluid->fluid_settings_setint(settings, "synth.lock-memory", 0);
        // Samples load when a song's program change selects their instrument, not all at once:
        // this halves the soundfont's load, which a song at start-up has to wait for.
        fluid->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        // Our songs sound a handful of notes at once; fewer voices are quicker to set up.
        fluid->fluid_settings_setint(settings, "synth.polyphony", 64);
        synth = fluid->new_fluid_synth(settings);
        if (!synth)
            return;
        // Tried before the stock loader, which the synthesizer owns as it owns this one.
        fluid_sfloader_t* mapped = fluid->new_fluid_defsfloader(settings);
        if (mapped) {
            fluid->fluid_sfloader_set_callbacks(mapped, MappedSoundfont::open, MappedSoundfont::read,
                                                MappedSoundfont::seek, MappedSoundfont::tell,
                                                MappedSoundfont::close);
            fluid->fluid_synth_add_sfloader(synth, mapped);
        }
    }
    ~Synth()
    {
        if (synth)
            fluid->delete_fluid_synth(synth);
        if (settings)
            fluid->delete_fluid_settings(settings);
    }
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
};

FluidMidiPlayer::FluidMidiPlayer() : FluidMidiPlayer(Options{}) {}

FluidMidiPlayer::FluidMidiPlayer(Options options) : m_options(std::move(options))
{
    m_loading = std::async(std::launch::async, [soundfonts = m_options.soundfonts] {
        auto loaded = std::make_shared<Synth>();
        if (loaded->synth)
            for (const auto& path : soundfonts)
                if (loaded->fluid->fluid_synth_sfload(loaded->synth, path.c_str(), 1) != FLUID_FAILED) {
                    loaded->hasSoundfont = true;
                    break;
                }
        return loaded;
    });
}

FluidMidiPlayer::~FluidMidiPlayer()
{
    // Ending the program ends the song without a notice: its receiver may be gone.
    onNotify = nullptr;
    if (m_poll)
        m_poll->stop();
    dropAudio();
    if (m_player)
        fluid().delete_fluid_player(m_player);
    if (m_loading.valid())
        m_loading.wait();
}

FluidMidiPlayer::Synth& FluidMidiPlayer::synth()
{
    if (m_loading.valid())
        m_synth = m_loading.get();
    return *m_synth;
}

const FluidApi& FluidMidiPlayer::fluid()
{
    return *synth().fluid;
}

void FluidMidiPlayer::open()
{
    closeSong();
    Synth& loaded = synth();
    if (!loaded.fluid)
        throw Error("No MIDI synthesizer: install libfluidsynth3");
    if (!loaded.synth || !loaded.hasSoundfont)
        throw Error("No General MIDI soundfont: install timgm6mb-soundfont");
    std::ifstream probe(m_fileName, std::ios::binary);
    if (!probe)
        throw Error("Cannot open song " + m_fileName + ": the file is missing or unreadable");
    if (!isPlayableMidiFile(fluid(), m_fileName))
        throw Error("Cannot open song " + m_fileName + ": it is not a MIDI file");
    // The sound card is taken here, where a failure can still be told; play uses it.
    if (m_options.audioOutput)
        ensureAudio();
    startPlayer();
    m_mode = Open;
}

void FluidMidiPlayer::startPlayer()
{
    if (m_player)
        fluid().delete_fluid_player(m_player);
    m_player = fluid().new_fluid_player(synth().synth);
    m_started = false;
    if (!m_player || fluid().fluid_player_add(m_player, m_fileName.c_str()) != FLUID_OK) {
        if (m_player)
            fluid().delete_fluid_player(m_player);
        m_player = nullptr;
        m_mode = NotReady;
        throw Error("Cannot open song " + m_fileName + ": the player could not load it");
    }
}

void FluidMidiPlayer::play()
{
    if (!m_player)
        throw Error("No MCI device open");
    if (m_playing)
        endPlay();
    // A player that has run once cannot start again from its start: make a fresh one.
    if (m_started)
        startPlayer();
    if (m_options.audioOutput)
        ensureAudio();
    m_started = true;
    fluid().fluid_player_play(m_player);
    m_playing = true;
    m_mode = Playing;
    if (!m_poll) {
        m_poll = std::make_unique<QTimer>();
        m_poll->setInterval(100);
        QObject::connect(m_poll.get(), &QTimer::timeout, [this] { poll(); });
    }
    m_poll->start();
}

void FluidMidiPlayer::stop()
{
    if (!m_player)
        throw Error("No MCI device open");
    if (m_playing)
        endPlay();
    m_mode = Stopped;
}

FluidMidiPlayer::Mode FluidMidiPlayer::mode() const
{
    return m_player ? m_mode : NotReady;
}

void FluidMidiPlayer::poll()
{
    if (m_playing && fluid().fluid_player_get_status(m_player) == FLUID_PLAYER_DONE)
        endPlay();
}

std::vector<std::int16_t> FluidMidiPlayer::render(int maxSeconds)
{
    constexpr int Block = 1024;
    std::vector<std::int16_t> samples;
    fluid_synth_t* synthesizer = synth().synth;
    long frames = 0;
    while (m_playing && !m_audio && fluid().fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING &&
           frames < static_cast<long>(maxSeconds) * SampleRate) {
        const auto at = samples.size();
        samples.resize(at + 2 * Block);
        fluid().fluid_synth_write_s16(synthesizer, Block, samples.data() + at, 0, 2, samples.data() + at, 1, 2);
        frames += Block;
    }
    return samples;
}

// The one notice of a play: the song ended, was stopped or was closed.
void FluidMidiPlayer::endPlay()
{
    m_playing = false;
    if (m_poll)
        m_poll->stop();
    fluid().fluid_player_stop(m_player);
    dropAudio();
    // Notes that were sounding would ring on into the next song.
    fluid().fluid_synth_all_sounds_off(synth().synth, -1);
    m_mode = Stopped;
    if (onNotify)
        onNotify();
}

void FluidMidiPlayer::closeSong()
{
    if (!m_player)
        return;
    if (m_playing)
        endPlay();
    fluid().delete_fluid_player(m_player);
    m_player = nullptr;
    m_mode = NotReady;
}

void FluidMidiPlayer::ensureAudio()
{
    if (m_audio)
        return;
    Synth& loaded = synth();
    // PipeWire serves the PulseAudio protocol too; ALSA is the fallback without a sound server.
    for (const char* driver : {"pulseaudio", "alsa"}) {
        fluid().fluid_settings_setstr(loaded.settings, "audio.driver", driver);
        m_audio = fluid().new_fluid_audio_driver(loaded.settings, loaded.synth);
        if (m_audio)
            return;
    }
    throw Error("No audio output: neither PulseAudio nor ALSA could be opened");
}

void FluidMidiPlayer::dropAudio()
{
    if (!m_audio)
        return;
    fluid().delete_fluid_audio_driver(m_audio);
    m_audio = nullptr;
}

} // namespace fern

#include "platform/native/fluid_engine.h"

#include "platform/native/fluid_api.h"
#include "platform/native/mapped_soundfont.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include <dlfcn.h>

namespace fern {

namespace {

constexpr int SampleRate = 44100;
// While a song sounds the engine looks this often whether its last event has played.
constexpr auto EndPoll = std::chrono::milliseconds(50);
using Clock = std::chrono::steady_clock;

/// What FluidSynth and ALSA would print on the program's terminal, kept instead for the text of
/// the failure it explains. ALSA's handler takes no user data, so the lines are process-wide.
class LibraryLog {
public:
    static void fluid(int level, const char* message, void*)
    {
        if (level <= FLUID_ERR)
            add(message);
    }
    static void alsa(const char*, int, const char*, int, const char* format, ...)
    {
        char line[512];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        add(line);
    }
    static void glib(const char*, int, const char* message, void*) { add(message); }
    /// The lines since the last take().
    static std::string take()
    {
        std::lock_guard lock(mutex());
        return std::exchange(lines(), {});
    }

private:
    static void add(const char* line)
    {
        std::lock_guard lock(mutex());
        // A library that fails on and on must not grow the text without end.
        if (lines().size() < 4096)
            lines() += std::string(lines().empty() ? "" : "\n") + line;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::string& lines()
    {
        static std::string l;
        return l;
    }
};

// Besides FluidSynth's own log, two libraries it loads print on stderr: ALSA (a device that cannot
// be opened) and, through GLib's log without a domain, libinstpatch (a file that is no soundfont).
void quietLibraries(const FluidApi& fluid)
{
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid.fluid_set_log_function(level, LibraryLog::fluid, nullptr);
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD)) {
        if (auto set = reinterpret_cast<int (*)(AlsaHandler)>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(LibraryLog::alsa);
        ::dlclose(alsa);
    }
    using GlibHandler = void (*)(const char*, int, const char*, void*);
    if (void* glib = ::dlopen("libglib-2.0.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD)) {
        if (auto set = reinterpret_cast<unsigned (*)(const char*, int, GlibHandler, void*)>(
                ::dlsym(glib, "g_log_set_handler")))
            set(nullptr, ~0, LibraryLog::glib, nullptr);
        ::dlclose(glib);
    }
}

std::string withDetails(std::string failure)
{
    const std::string details = LibraryLog::take();
    return details.empty() ? failure : failure + "\n\n" + details;
}

/// The synthesizer with its soundfont.
struct Synth {
    const FluidApi* fluid = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    ~Synth()
    {
        if (synth)
            fluid->delete_fluid_synth(synth);
        if (settings)
            fluid->delete_fluid_settings(settings);
    }

    /// Loads everything; the failure's text, or empty.
    std::string load(const FluidEngineOptions& options)
    {
        fluid = FluidApi::load();
        if (!fluid)
            return "No MIDI synthesizer: install libfluidsynth3";
        quietLibraries(*fluid);
        LibraryLog::take();
        settings = fluid->new_fluid_settings();
        // A long period: an audio thread that wakes 43 times a second instead of hundreds.
        fluid->fluid_settings_setint(settings, "audio.period-size", 1024);
        fluid->fluid_settings_setint(settings, "audio.periods", 4);
        fluid->fluid_settings_setnum(settings, "synth.sample-rate", SampleRate);
        fluid->fluid_settings_setint(settings, "synth.lock-memory", 0);
        // Samples load when a song's program change selects their instrument, not all at once.
        fluid->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        // Our songs sound a handful of notes at once; fewer voices are quicker to set up.
        fluid->fluid_settings_setint(settings, "synth.polyphony", 64);
        if (!options.alsaDevice.empty())
            fluid->fluid_settings_setstr(settings, "audio.alsa.device", options.alsaDevice.c_str());
        if (!options.audioFile.empty()) {
            fluid->fluid_settings_setstr(settings, "audio.file.name", options.audioFile.c_str());
            fluid->fluid_settings_setstr(settings, "audio.file.type", "raw");
        }
        synth = fluid->new_fluid_synth(settings);
        if (!synth)
            return withDetails("No MIDI synthesizer: FluidSynth could not start");
        // Tried before the stock loader, which the synthesizer owns as it owns this one.
        if (fluid_sfloader_t* mapped = fluid->new_fluid_defsfloader(settings)) {
            fluid->fluid_sfloader_set_callbacks(mapped, MappedSoundfont::open, MappedSoundfont::read,
                                                MappedSoundfont::seek, MappedSoundfont::tell, MappedSoundfont::close);
            fluid->fluid_synth_add_sfloader(synth, mapped);
        }
        for (const auto& path : options.soundfonts)
            if (fluid->fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) {
                LibraryLog::take();
                return {};
            }
        return withDetails("No General MIDI soundfont: install timgm6mb-soundfont");
    }
};

/// A song that sounds: its player and the audio output that drives it.
struct Sounding {
    unsigned play = 0;
    fluid_player_t* player = nullptr;
    fluid_audio_driver_t* audio = nullptr;
    std::optional<Clock::time_point> lastEvent;
};

} // namespace

struct FluidEngine::State {
    FluidEngineOptions options;
    Reports reports;
    std::mutex mutex;
    std::condition_variable changed;
    bool quit = false;
    bool loading = true;
    /// The play asked for (0: silence) and its song.
    unsigned wanted = 0;
    std::shared_ptr<const std::string> song;

    /// Runs a report unless the engine's owner is gone.
    template <typename Report>
    void report(Report&& report)
    {
        std::lock_guard lock(mutex);
        if (!quit)
            report(reports);
    }
};

FluidEngine::FluidEngine(FluidEngineOptions options, Reports reports)
    : m_state(std::make_shared<State>())
{
    m_state->options = std::move(options);
    m_state->reports = std::move(reports);
}

FluidEngine::~FluidEngine()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->quit = true;
    }
    m_state->changed.notify_all();
    if (!m_thread.joinable())
        return;
    std::unique_lock lock(m_state->mutex);
    // A soundfont that never finishes loading (a pipe, a hung disk) must not hold up the
    // program's end; the thread keeps its own share of the state and ends once loaded.
    if (m_state->loading) {
        m_thread.detach();
        return;
    }
    lock.unlock();
    m_thread.join();
}

void FluidEngine::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([state = m_state] { run(state); });
}

void FluidEngine::play(unsigned play, std::shared_ptr<const std::string> song)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->wanted = play;
        m_state->song = std::move(song);
    }
    m_state->changed.notify_all();
}

void FluidEngine::halt()
{
    play(0, nullptr);
}

void FluidEngine::run(const std::shared_ptr<State>& state)
{
    Synth synth;
    const std::string failure = synth.load(state->options);
    {
        std::lock_guard lock(state->mutex);
        state->loading = false;
    }
    if (!failure.empty()) {
        state->report([&](Reports& r) { r.failed(failure); });
        return;
    }
    state->report([](Reports& r) { r.ready(); });
    const FluidApi& fluid = *synth.fluid;

    Sounding now;
    unsigned ended = 0;
    const auto silence = [&] {
        if (!now.play)
            return;
        fluid.fluid_player_stop(now.player);
        // The audio thread goes first: it drives the player.
        fluid.delete_fluid_audio_driver(now.audio);
        fluid.delete_fluid_player(now.player);
        // Notes still sounding would ring on into the next song.
        fluid.fluid_synth_all_sounds_off(synth.synth, -1);
        now = {};
    };
    const auto sound = [&](unsigned play, const std::string& song) -> std::string {
        now.play = play;
        now.player = fluid.new_fluid_player(synth.synth);
        if (!now.player) {
            now = {};
            return withDetails("No MIDI synthesizer: FluidSynth could not make a player");
        }
        fluid.fluid_player_add_mem(now.player, song.data(), song.size());
        fluid.fluid_player_play(now.player);
        LibraryLog::take();
        // PipeWire serves the PulseAudio protocol too; ALSA is the fallback without a sound server.
        for (const auto& driver : state->options.audioDrivers) {
            fluid.fluid_settings_setstr(synth.settings, "audio.driver", driver.c_str());
            if ((now.audio = fluid.new_fluid_audio_driver(synth.settings, synth.synth)))
                return {};
        }
        fluid.delete_fluid_player(now.player);
        now = {};
        return withDetails("No audio output: neither PulseAudio nor ALSA could be opened");
    };

    std::unique_lock lock(state->mutex);
    for (;;) {
        if (now.play)
            state->changed.wait_for(lock, EndPoll);
        else
            state->changed.wait(lock, [&] { return state->quit || (state->wanted && state->wanted != ended); });
        if (state->quit)
            break;
        const unsigned wanted = state->wanted;
        const auto song = state->song;
        lock.unlock();
        if (wanted != now.play) {
            silence();
            if (wanted && wanted != ended) {
                if (std::string soundFailure = sound(wanted, *song); !soundFailure.empty()) {
                    state->report([&](Reports& r) { r.failed(soundFailure); });
                    return;
                }
            }
        } else if (now.play) {
            // The end is the last event, not FluidSynth's own end: that waits for every voice to
            // die away and then for a grace period of its own, seconds of silence between songs.
            const int total = fluid.fluid_player_get_total_ticks(now.player);
            const bool last = fluid.fluid_player_get_status(now.player) == FLUID_PLAYER_DONE ||
                              (total > 0 && fluid.fluid_player_get_current_tick(now.player) >= total);
            if (last && !now.lastEvent)
                now.lastEvent = Clock::now();
            if (now.lastEvent && Clock::now() - *now.lastEvent >= state->options.release) {
                ended = now.play;
                silence();
                state->report([&](Reports& r) { r.ended(ended); });
            }
        }
        lock.lock();
    }
    lock.unlock();
    silence();
}

} // namespace fern

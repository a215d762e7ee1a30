#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fern {

/// How the engine makes its sound.
struct FluidEngineOptions {
    /// Soundfont files, tried in order; the first one that loads is used.
    std::vector<std::string> soundfonts;
    /// FluidSynth's audio drivers, tried in order at each play. "file" writes raw 16-bit stereo
    /// samples to `audioFile` at the pace of a sound card.
    std::vector<std::string> audioDrivers;
    std::string audioFile;
    /// ALSA's device; empty for ALSA's default.
    std::string alsaDevice;
    /// How long a song sounds on after its last MIDI event, for its last notes to die away.
    std::chrono::milliseconds release{600};
};

/// FluidSynth on a thread of its own: it loads the library, the synthesizer and the soundfont
/// once started, and then sounds the song it was last told to, so that no caller ever waits for
/// FluidSynth. Between plays it holds no audio output and sleeps.
class FluidEngine {
public:
    /// Called on the engine's thread, never after the engine is gone.
    struct Reports {
        /// The synthesizer and its soundfont are loaded.
        std::function<void()> ready;
        /// The synthesizer, the soundfont or the audio output failed; the engine has stopped.
        std::function<void(const std::string& failure)> failed;
        /// Play `play` reached its last MIDI event and its release; its sound has stopped.
        std::function<void(unsigned play)> ended;
    };

    FluidEngine(FluidEngineOptions options, Reports reports);
    ~FluidEngine();
    FluidEngine(const FluidEngine&) = delete;
    FluidEngine& operator=(const FluidEngine&) = delete;

    /// Starts the thread and the loading; a song asked for before sounds once they are done.
    void start();
    /// Sounds `song` (a MIDI file's bytes) from its start as play number `play` (not 0), in place
    /// of whatever sounds now. Returns at once.
    void play(unsigned play, std::shared_ptr<const std::string> song);
    /// Silences the song that sounds. Returns at once.
    void halt();

private:
    struct State;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace fern

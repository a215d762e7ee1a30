#pragma once

#include "platform/midi_player.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

class QTimer;
// FluidSynth's own types, as its types.h declares them.
struct _fluid_player_t;
struct _fluid_audio_driver_t;

namespace fern {

struct FluidApi;

/// The General MIDI soundfonts the player tries, best first: Debian's TimGM6mb, then the system's
/// default-GM.sf2 link.
std::vector<std::string> standardSoundfonts();

/// The media player on FluidSynth. The library and the soundfont load on a worker thread from
/// construction on (the first open() waits for them); everything else runs on the thread that
/// calls it, which owns an event loop while a song plays (the end of a song is found by a 100 ms
/// poll).
class FluidMidiPlayer final : public MidiPlayer {
public:
    struct Options {
        /// Soundfont files, tried in order; the first one that loads is used.
        std::vector<std::string> soundfonts = standardSoundfonts();
        /// False: no sound card is opened and a playing song advances only through render().
        bool audioOutput = true;
    };

    /// Starts loading the library and the soundfont at once, so that they are ready by the first
    /// open(), which fails with a text naming the package when the library is missing.
    FluidMidiPlayer();
    explicit FluidMidiPlayer(Options options);
    ~FluidMidiPlayer() override;
    FluidMidiPlayer(const FluidMidiPlayer&) = delete;
    FluidMidiPlayer& operator=(const FluidMidiPlayer&) = delete;

    void setFileName(const std::string& path) override { m_fileName = path; }
    const std::string& fileName() const override { return m_fileName; }
    /// Fails with a text naming the file when it is missing or not a MIDI file, and with a text
    /// naming the missing part when there is no soundfont or no audio output.
    void open() override;
    void play() override;
    void stop() override;
    bool isOpen() const override { return m_player != nullptr; }
    Mode mode() const override;

    /// Without audio output: renders the playing song to its end (at most `maxSeconds`) and
    /// returns the 16-bit stereo samples, interleaved. The end is noticed by the next poll.
    std::vector<std::int16_t> render(int maxSeconds);
    /// Looks once whether the playing song has ended; gives its notice if so.
    void poll();

private:
    struct Synth;
    Synth& synth();
    /// FluidSynth's functions; only once synth() has the library loaded.
    const FluidApi& fluid();
    void startPlayer();
    void endPlay();
    void closeSong();
    void ensureAudio();
    void dropAudio();

    Options m_options;
    std::future<std::shared_ptr<Synth>> m_loading;
    std::shared_ptr<Synth> m_synth;
    std::string m_fileName;
    _fluid_player_t* m_player = nullptr;
    _fluid_audio_driver_t* m_audio = nullptr;
    bool m_playing = false;
    bool m_started = false;
    Mode m_mode = NotReady;
    std::unique_ptr<QTimer> m_poll;
};

} // namespace fern

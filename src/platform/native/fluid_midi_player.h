#pragma once

#include "platform/midi_player.h"
#include "platform/native/fluid_engine.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QTimer;

namespace fern {

/// The General MIDI soundfonts the player tries, best first: Debian's TimGM6mb, then the system's
/// default-GM.sf2 link.
std::vector<std::string> standardSoundfonts();

/// The media player on FluidSynth. open() reads and checks the song on the calling thread; all
/// of FluidSynth (library, synthesizer, soundfont, audio output) lives on the engine's thread,
/// from prepare() on, so that no call waits for it. The engine's reports reach this player
/// through the calling thread's event loop.
class FluidMidiPlayer final : public MidiPlayer {
public:
    struct Options {
        /// Soundfont files, tried in order; the first one that loads is used.
        std::vector<std::string> soundfonts = standardSoundfonts();
        /// FluidSynth's audio drivers, tried in order; "file" writes raw samples to `audioFile`.
        std::vector<std::string> audioDrivers = {"pulseaudio", "alsa"};
        std::string audioFile;
        /// ALSA's device; empty for ALSA's default.
        std::string alsaDevice;
        /// Longer than this from prepare() until the soundfont is loaded is a failure.
        std::chrono::milliseconds loadLimit{5000};
    };

    /// Songs are a few kilobytes; anything larger is refused before FluidSynth sees it, which
    /// would parse it on the real-time audio thread.
    static constexpr std::size_t MaxSongBytes = 1024 * 1024;

    /// Does no work: nothing of FluidSynth is loaded before prepare().
    FluidMidiPlayer();
    explicit FluidMidiPlayer(Options options);
    ~FluidMidiPlayer() override;
    FluidMidiPlayer(const FluidMidiPlayer&) = delete;
    FluidMidiPlayer& operator=(const FluidMidiPlayer&) = delete;

    void setFileName(const std::string& path) override { m_fileName = path; }
    const std::string& fileName() const override { return m_fileName; }
    /// Fails with a text naming the file when it is missing, unreadable, larger than
    /// MaxSongBytes or not a MIDI file; with the synthesizer's failure once there was one.
    void open() override;
    void play() override;
    void stop() override;
    bool isOpen() const override { return m_open; }
    Mode mode() const override { return m_open ? m_mode : NotReady; }
    void prepare() override;

private:
    void endPlay();
    void closeSong();
    void fail(const std::string& failure);
    void dropLoadLimit();
    /// Runs `event` on this player's thread, from its event loop.
    void post(std::function<void()> event);

    Options m_options;
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<QTimer> m_loadLimit;
    std::unique_ptr<FluidEngine> m_engine;
    std::string m_fileName;
    std::shared_ptr<const std::string> m_song;
    bool m_prepared = false;
    bool m_open = false;
    bool m_playing = false;
    unsigned m_play = 0;
    Mode m_mode = NotReady;
    std::string m_failure;
};

} // namespace fern

#pragma once

#include <functional>
#include <string>

namespace fern {

/// The hidden media player that plays the background songs.
class MidiPlayer {
public:
    /// The player's modes, numbered as their texts in the main window's mode table.
    enum Mode { NotReady = 0, Stopped = 1, Playing = 2, Recording = 3, Seeking = 4, Paused = 5, Open = 6 };

    virtual ~MidiPlayer() = default;
    /// The file that the next open() opens.
    virtual void setFileName(const std::string& path) = 0;
    virtual const std::string& fileName() const = 0;
    /// Closes any open song (its play, if any, then gives its notice), then opens fileName();
    /// throws Error with a text for the player when it cannot be opened, or when the synthesizer
    /// has failed (its text again); nothing is open then. Reads the file at once, whether or not
    /// the synthesizer is ready yet.
    virtual void open() = 0;
    /// Plays the open song from its start and returns at once; the mode is Playing from here on,
    /// also while the synthesizer is still being made ready (the song sounds once it is).
    virtual void play() = 0;
    /// Halts the song and returns within a few milliseconds; throws Error("No MCI device open")
    /// when no song is open. The halted play still gives its notice.
    virtual void stop() = 0;
    /// True while a song is open.
    virtual bool isOpen() const = 0;
    /// The present mode; NotReady while no song is open, and for good once the synthesizer failed.
    virtual Mode mode() const = 0;
    /// Makes the synthesizer, its soundfont and the audio output ready without holding up the
    /// caller. Called once, after the main window has been shown: until then nothing of the
    /// synthesizer competes with the window for the processor.
    virtual void prepare() = 0;

    /// Runs once for every play that ended (by itself, stopped or closed, or cut short by a
    /// failure of the synthesizer, with the mode NotReady). The root delivers it through the event
    /// loop, after the handler that started the play has returned.
    std::function<void()> onNotify;
    /// Runs once, with the text that says why, when the synthesizer, the soundfont or the audio
    /// output cannot be made ready (not for a song file that fails to open: open() says that).
    std::function<void(const std::string& failure)> onFailure;
};

} // namespace fern

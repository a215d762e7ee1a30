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
    /// throws Error with a text for the player when it cannot be opened; nothing is open then.
    virtual void open() = 0;
    /// Plays the open song from its start and returns at once.
    virtual void play() = 0;
    /// Halts the song and returns when halted; throws Error("No MCI device open") when no song is
    /// open. The halted play still gives its notice.
    virtual void stop() = 0;
    /// True while a song is open.
    virtual bool isOpen() const = 0;
    /// The present mode; NotReady while no song is open.
    virtual Mode mode() const = 0;

    /// Runs once for every play that ended (by itself, stopped or closed). The root delivers it
    /// through the event loop, after the handler that started the play has returned.
    std::function<void()> onNotify;
};

} // namespace fern

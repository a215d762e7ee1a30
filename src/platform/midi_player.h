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
    /// Closes any open song, then opens `path`; throws Error with the player's text on failure.
    virtual void open(const std::string& path) = 0;
    /// Plays the open song from its start and returns at once.
    virtual void play() = 0;
    /// Halts the song; throws Error("No MCI device open") when no song is open.
    virtual void stop() = 0;
    /// True while a song is open.
    virtual bool isOpen() const = 0;
    virtual Mode mode() const = 0;

    /// Runs once for every play that ended (by itself, stopped or closed), through the event
    /// loop after the handler that started the play has returned.
    std::function<void()> onNotify;
};

} // namespace fern

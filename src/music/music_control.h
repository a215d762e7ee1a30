#pragma once

namespace fern {

/// The background music as the MIDI player window sees it: the main window's song state and its
/// song operations, and nothing else of the main window.
class MusicControl {
public:
    /// The song that plays or played last (the file SongNumber.mid).
    virtual int songNumber() const = 0;
    virtual void setSongNumber(int number) = 0;
    /// How many songs the music folder holds.
    virtual int songCount() const = 0;
    /// 1 once the player stopped the music, so no random song follows.
    virtual int musicStoppedByUser() const = 0;
    virtual void setMusicStoppedByUser(int stopped) = 0;

    virtual void Playsong() = 0;
    virtual void nextsong() = 0;
    virtual void previoussong() = 0;
    virtual void stopmusicClick() = 0;

protected:
    ~MusicControl() = default;
};

} // namespace fern

#pragma once

namespace fern {

/// The songs as the Brain sees them: which one plays, how many there are, and playing one.
class SongChoice {
public:
    /// The song that plays or played last (the file SongNumber.mid).
    virtual int songNumber() const = 0;
    virtual void setSongNumber(int number) = 0;
    /// How many songs the music folder holds.
    virtual int songCount() const = 0;
    /// Whether song `number`'s file is in the music folder.
    virtual bool songExists(int number) const = 0;
    /// Plays the song of songNumber() (none for song 0); throws Error when it cannot be opened.
    virtual void Playsong() = 0;

protected:
    ~SongChoice() = default;
};

/// The background music as the MIDI player window sees it: the song state and the song
/// operations, and nothing else of the main window.
class MusicControl : public SongChoice {
public:
    /// 1 once the player stopped the music, so no random song follows.
    virtual int musicStoppedByUser() const = 0;
    virtual void setMusicStoppedByUser(int stopped) = 0;

    virtual void nextsong() = 0;
    virtual void previoussong() = 0;
    virtual void stopmusicClick() = 0;

protected:
    ~MusicControl() = default;
};

} // namespace fern

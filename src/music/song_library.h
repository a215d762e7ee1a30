#pragma once

// The background music: song n is the file music/n.mid; after each song that ends by itself a
// random one follows, until the player stops the music or launches a game.

#include "controls/controls.h"
#include "core/paths.h"
#include "music/music_control.h"

#include <cstdint>
#include <random>
#include <string>

namespace fern {

class Dialogs;
class FileSystem;
class MidiPlayer;

/// The main window's music panel.
struct MusicPanelControls : ControlGroup {
    /// Counts the songs again.
    Button checkmusicbtn{*this, "checkmusicbtn", "Check music files"};
    /// The number of songs.
    Label Label24{*this, "Label24", "normal"};
    /// Whether the last count found songs added or removed.
    Label soundstatus{*this, "soundstatus", "normal"};
};

class SongLibrary final : public MusicControl {
public:
    SongLibrary(MidiPlayer& player, const FileSystem& files, const AppPaths& paths, Dialogs& dialogs,
                MusicPanelControls& controls)
        : m_player(player), m_files(files), m_paths(paths), m_dialogs(dialogs), m_controls(controls) {}

    /// The start: nothing stopped by the player, the count of a full music folder, a random
    /// first song drawn with `seed`.
    void start(unsigned seed);

    void Playsong() override;
    /// A random song, after the player asked for one.
    void nextrandom();
    void nextsong() override;
    void previoussong() override;
    void stopmusicClick() override;
    /// A launch stops the music; with no song open there is nothing to stop.
    void stopForLaunch();
    /// The player's notice that a play ended: a song that ended by itself is followed by a
    /// random one unless the player stopped the music.
    void playEnded();
    /// Counts the songs, from 1.mid up to the first missing one, and reports a change.
    void countSongs();

    int songNumber() const override { return SongNumber; }
    void setSongNumber(int number) override { SongNumber = number; }
    int songCount() const override { return SongCount; }
    bool songExists(int number) const override;
    int musicStoppedByUser() const override { return MusicStoppedByUser; }
    void setMusicStoppedByUser(int stopped) override { MusicStoppedByUser = static_cast<std::uint8_t>(stopped); }

    int SongNumber = 0;
    int SongCount = 0;
    std::uint8_t MusicStoppedByUser = 0;

private:
    /// The file of song `number` in the music folder.
    std::string songFile(int number) const;
    /// A song drawn uniformly from 1 to SongCount into SongNumber.
    void drawRandomSong();

    MidiPlayer& m_player;
    const FileSystem& m_files;
    const AppPaths& m_paths;
    Dialogs& m_dialogs;
    MusicPanelControls& m_controls;
    std::mt19937 m_random;
};

} // namespace fern

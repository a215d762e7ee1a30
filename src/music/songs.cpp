#include "msx/form1.h"

#include "music/midi_player_window.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/midi_player.h"

#include <array>

// The background music: song n is the file music/n.mid; after each song that ends by itself a
// random one follows, until the player stops the music or launches a game.

namespace fern {

namespace {

/// The media player's mode texts, by mode number.
constexpr std::array<const char*, 7> ModeNames{"Not ready", "Stopped", "Playing", "Recording",
                                               "Seeking",   "Paused",  "Open"};

} // namespace

std::string TForm1::songFile(int number) const
{
    return m_paths.find(m_seams.files, {"music", std::to_string(number) + ".mid"});
}

void TForm1::drawRandomSong()
{
    // With no songs counted the draw still names song 1, whose missing file then fails to open.
    SongNumber = SongCount > 0 ? std::uniform_int_distribution<int>(0, SongCount - 1)(m_random) + 1 : 1;
}

void TForm1::Playsong()
{
    if (SongNumber != 0) {
        MidiPlayer& player = m_seams.midi;
        player.setFileName(songFile(SongNumber));
        player.setAutomaticDeviceType();
        player.open();
        player.play();
    }
    MusicStoppedByUser = 0;
}

void TForm1::nextrandomClick()
{
    MusicStoppedByUser = 0;
    drawRandomSong();
    Playsong();
}

void TForm1::nextsong()
{
    MusicStoppedByUser = 0;
    SongNumber = SongNumber < SongCount ? SongNumber + 1 : 1;
    Playsong();
}

void TForm1::previoussong()
{
    MusicStoppedByUser = 0;
    // From song 0 (the MIDI window can choose it) it wraps too, never to song -1.
    SongNumber = SongNumber <= 1 ? SongCount : SongNumber - 1;
    Playsong();
}

void TForm1::stopmusicClick()
{
    m_seams.midi.stop();
    MusicStoppedByUser = 1;
}

void TForm1::MediaPlayer1Notify()
{
    if (MusicStoppedByUser)
        return;
    const int mode = m_seams.midi.mode();
    const char* text = mode >= 0 && mode < static_cast<int>(ModeNames.size()) ? ModeNames[mode] : "";
    if (std::string_view(text) == "Stopped") {
        drawRandomSong();
        Playsong();
    }
}

void TForm1::checkmusicbtnClick()
{
    int count = 0;
    while (m_seams.files.isFile(songFile(count + 1)))
        ++count;
    if (count == SongCount) {
        soundstatus.setCaption("Normal");
    } else if (count > SongCount) {
        m_seams.dialogs.message("New music initialized");
        SongCount = count;
        soundstatus.setCaption("Music added");
    } else {
        m_seams.dialogs.message("Warning, music appears to be removed");
        SongCount = count;
        soundstatus.setCaption("Music removed");
    }
    Label24.setCaption(std::to_string(SongCount));
}

void TForm1::playerClick()
{
    m_sides.midiPlayer.Form6.show();
}

} // namespace fern

/*
 * Keeps the song number, the song count and the stopped flag that the MIDI window and the main
 * window share, and turns them into plays on the MIDI player. Every play path clears the stopped
 * flag, and stopping sets it, so playEnded chains a random song only after plays the player did
 * not stop.
 */
#include "music/song_library.h"

#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/midi_player.h"

namespace fern {

void SongLibrary::start(unsigned seed)
{
    MusicStoppedByUser = 0;
    // The count starts at 72 without looking at the folder; countSongs later sets it to the files
    // found.
    SongCount = 72;
    m_random.seed(seed);
    drawRandomSong();
}

std::string SongLibrary::songFile(int number) const
{
    return m_paths.find(m_files, {"music", std::to_string(number) + ".mid"});
}

bool SongLibrary::songExists(int number) const
{
    return m_files.isFile(songFile(number));
}

void SongLibrary::drawRandomSong()
{
    // With no songs counted the draw still names song 1, whose missing file then fails to open.
    SongNumber = SongCount > 0 ? std::uniform_int_distribution<int>(0, SongCount - 1)(m_random) + 1 : 1;
}

void SongLibrary::Playsong()
{
    // Song 0 opens nothing but still clears the stopped flag.
    if (SongNumber != 0) {
        m_player.setFileName(songFile(SongNumber));
        m_player.open();
        m_player.play();
    }
    MusicStoppedByUser = 0;
}

void SongLibrary::nextrandom()
{
    MusicStoppedByUser = 0;
    drawRandomSong();
    Playsong();
}

void SongLibrary::nextsong()
{
    MusicStoppedByUser = 0;
    // Past the last song it wraps to 1, e.g. 72 of 72 becomes 1.
    SongNumber = SongNumber < SongCount ? SongNumber + 1 : 1;
    Playsong();
}

void SongLibrary::previoussong()
{
    MusicStoppedByUser = 0;
    // From song 0 (the MIDI window can choose it) it wraps too, never to song -1.
    SongNumber = SongNumber <= 1 ? SongCount : SongNumber - 1;
    Playsong();
}

void SongLibrary::stopmusicClick()
{
    m_player.stop();
    MusicStoppedByUser = 1;
}

void SongLibrary::stopForLaunch()
{
    // Unlike stopmusicClick, this asks isOpen first.
    if (m_player.isOpen())
        m_player.stop();
    MusicStoppedByUser = 1;
}

void SongLibrary::playEnded()
{
    // The player's mode must be Stopped too, so a notice while a song still plays starts nothing.
    if (!MusicStoppedByUser && m_player.mode() == MidiPlayer::Stopped) {
        drawRandomSong();
        Playsong();
    }
}

void SongLibrary::countSongs()
{
    int count = 0;
    // Only consecutive files count: with 1.mid to 5.mid and 7.mid the count is 5.
    while (songExists(count + 1))
        ++count;
    if (count == SongCount) {
        m_controls.soundstatus.setCaption("Normal");
    } else if (count > SongCount) {
        m_dialogs.message("New music initialized");
        SongCount = count;
        m_controls.soundstatus.setCaption("Music added");
    } else {
        m_dialogs.message("Warning, music appears to be removed");
        SongCount = count;
        m_controls.soundstatus.setCaption("Music removed");
    }
    m_controls.Label24.setCaption(std::to_string(SongCount));
}

} // namespace fern

#include "msx/form1.h"

#include "music/midi_player_window.h"

// The music's handlers: the work is the song library's.

namespace fern {

void TForm1::Playsong() { m_songs.Playsong(); }
void TForm1::nextrandomClick() { m_songs.nextrandom(); }
void TForm1::nextsong() { m_songs.nextsong(); }
void TForm1::previoussong() { m_songs.previoussong(); }
void TForm1::stopmusicClick() { m_songs.stopmusicClick(); }
void TForm1::MediaPlayer1Notify() { m_songs.playEnded(); }
void TForm1::checkmusicbtnClick() { m_songs.countSongs(); }
void TForm1::playerClick() { m_sides.midiPlayer.Form6.show(); }

} // namespace fern

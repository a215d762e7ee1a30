#include "msx/form1.h"

#include "music/midi_player_window.h"

// Background music is not built yet: songs are neither counted nor played.

namespace fern {

void TForm1::Playsong() {}

void TForm1::nextrandomClick() {}

void TForm1::nextsong() {}

void TForm1::previoussong() {}

void TForm1::stopmusicClick() {}

void TForm1::MediaPlayer1Notify() {}

void TForm1::checkmusicbtnClick() {}

void TForm1::playerClick()
{
    m_sides.midiPlayer.Form6.show();
}

} // namespace fern

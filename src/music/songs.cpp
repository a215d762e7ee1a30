#include "msx/form1.h"

#include "windows/side_windows.h"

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
    if (m_windows.midiPlayer)
        m_windows.midiPlayer->Form6.show();
}

} // namespace fern

#include "music/midi_player_window.h"

#include "music/music_control.h"

namespace fern {

TForm6::TForm6()
{
    Button3.onClick = [this] { Button3Click(); };
}

void TForm6::FormCreate(MusicControl& music)
{
    m_music = &music;
}

void TForm6::Button3Click() { Form6.close(); }

} // namespace fern

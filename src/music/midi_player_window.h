#pragma once

#include "controls/controls.h"

namespace fern {

class MusicControl;

/// The MIDI player window. It holds no music state of its own: it reads and changes the main
/// window's song state through the MusicControl it is given at creation.
class TForm6 {
public:
    TForm6();
    /// The creation step, after the main window's start-up.
    void FormCreate(MusicControl& music);
    void Button3Click();

    Window Form6{"Form6", "FERNMSX Frontend 2.0G MidiPlayer"};
    Button Button3{"Button3", "&Quit"};

private:
    MusicControl* m_music = nullptr;
};

} // namespace fern

#pragma once

#include "controls/controls.h"

namespace fern {

class MusicControl;

/// The MIDI player window. It holds no music state of its own beyond the two fields below: it
/// reads and changes the main window's song state through the MusicControl it is given at
/// creation, and calls the main window's song operations.
class TForm6 : public ControlGroup {
public:
    /// Where the aeroplane starts and starts again: partly outside the panel.
    static constexpr int StartLeft = -24;
    static constexpr int StartTop = 0;

    TForm6();
    /// The creation step, after the main window's start-up.
    void FormCreate(MusicControl& music);
    void Timer1Timer();
    void Timer2Timer();
    void TrackBar1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    /// `ticks` flight steps at once, with the same outcome as that many Timer2Timer calls.
    void flyTicks(long long ticks);

    int SelectedTrack = 0;
    int FlightPhase = 1;

    Window Form6{*this, "Form6", "FERNMSX Frontend 2.0G MidiPlayer"};
    Label Label1{*this, "Label1", "MSX MIDI Music track"};
    Label track{*this, "track", "track"};
    Label Status{*this, "Status", "playing"};
    Label Label3{*this, "Label3", "Track:"};
    TrackBar TrackBar1{*this, "TrackBar1", 1, 10, 1};
    Label barnr{*this, "barnr", "barnr"};
    Button Button2{*this, "Button2", "&Stop"};
    Button Button1{*this, "Button1", "&Play"};
    Button Button5{*this, "Button5", "&Previous"};
    Button Button4{*this, "Button4", "&Next"};
    Button Button3{*this, "Button3", "&Quit"};
    Picture Image1{*this, "Image1"};
    Sprite vlieg{*this, "vlieg", StartLeft, StartTop};
    /// The song state, every 100 ms; and the flight, one step a tick at the platform's real rate
    /// for a 1 ms timer (about 64 a second), not a thousand wake-ups a second.
    Timer Timer1{*this, "Timer1", 100, true};
    Timer Timer2{*this, "Timer2", 16, true};

private:
    /// One step of the flight on plain numbers; the sprite is moved by the callers.
    void flightStep(int& left, int& top);

    MusicControl* m_music = nullptr;
};

} // namespace fern

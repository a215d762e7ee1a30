#include "music/midi_player_window.h"

#include "music/music_control.h"

#include <string>

namespace fern {

namespace {

/// The number of steps after which the flight is back where it started: it is a loop, so any
/// number of steps lands where that number modulo the loop does.
int flightLoopLength()
{
    static const int length = [] {
        TForm6 probe;
        int steps = 0;
        do {
            probe.flyTicks(1);
            ++steps;
        } while (probe.vlieg.left() != TForm6::StartLeft || probe.vlieg.top() != TForm6::StartTop ||
                 probe.FlightPhase != 1);
        return steps;
    }();
    return length;
}

} // namespace

TForm6::TForm6()
{
    Timer1.onTimer = [this] { Timer1Timer(); };
    Timer2.onTimer = [this] { Timer2Timer(); };
    Timer2.onCatchUp = [this](long long ticks) { flyTicks(ticks); };
    TrackBar1.onChange = [this] { TrackBar1Change(); };
    Button1.onClick = [this] { Button1Click(); };
    Button2.onClick = [this] { Button2Click(); };
    Button3.onClick = [this] { Button3Click(); };
    Button4.onClick = [this] { Button4Click(); };
    Button5.onClick = [this] { Button5Click(); };
}

void TForm6::FormCreate(MusicControl& music)
{
    m_music = &music;
    FlightPhase = 1;
    TrackBar1.setMax(music.songCount());
    TrackBar1.setPosition(music.songNumber());
    barnr.setCaption(std::to_string(music.songNumber()));
}

void TForm6::Timer1Timer()
{
    TrackBar1.setPosition(m_music->songNumber());
    Status.setCaption(m_music->musicStoppedByUser() ? "stopped" : "playing");
    track.setCaption(std::to_string(m_music->songNumber()));
}

void TForm6::TrackBar1Change()
{
    SelectedTrack = TrackBar1.position();
    barnr.setCaption(std::to_string(SelectedTrack));
}

void TForm6::Button1Click()
{
    m_music->setSongNumber(SelectedTrack);
    m_music->Playsong();
    Status.setCaption("playing");
}

void TForm6::Button2Click()
{
    m_music->stopmusicClick();
}

void TForm6::Button3Click()
{
    Form6.close();
}

void TForm6::Button4Click()
{
    m_music->nextsong();
    TrackBar1.setPosition(m_music->songNumber());
    Status.setCaption("playing");
}

void TForm6::Button5Click()
{
    m_music->previoussong();
    TrackBar1.setPosition(m_music->songNumber());
    Status.setCaption("playing");
}

void TForm6::flightStep(int& left, int& top)
{
    // Each phase's step runs when the phase has its value at that moment, so a phase change lets
    // the next phase's step run in the same call.
    if (FlightPhase == 1) {
        ++left;
        if (left == 399)
            FlightPhase = 2;
    }
    if (FlightPhase == 2) {
        ++left;
        ++top;
        if (left == 500) {
            FlightPhase = 3;
            left = -24;
            top = 75;
        }
    }
    if (FlightPhase == 3) {
        ++left;
        if (left == 50)
            FlightPhase = 4;
    }
    if (FlightPhase == 4) {
        ++left;
        ++top;
        if (top == 115)
            FlightPhase = 5;
    }
    if (FlightPhase == 5) {
        ++left;
        if (left == 500) {
            top = 0;
            left = -24;
            FlightPhase = 1;
        }
    }
}

void TForm6::Timer2Timer()
{
    flyTicks(1);
}

void TForm6::flyTicks(long long ticks)
{
    int left = vlieg.left(), top = vlieg.top();
    // The flight is a loop: only the remainder of a long absence needs flying.
    const long long steps = ticks > 4096 ? ticks % flightLoopLength() : ticks;
    for (long long i = 0; i < steps; ++i)
        flightStep(left, top);
    vlieg.moveTo(left, top);
}

} // namespace fern

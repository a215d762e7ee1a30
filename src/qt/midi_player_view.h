#pragma once

#include "qt/side_window_view.h"

namespace fern {

class TForm6;

/// The MIDI player window's view.
class MidiPlayerView : public SideWindowView {
    Q_OBJECT
public:
    MidiPlayerView(TForm6& form, const EventGate& gate);
};

} // namespace fern

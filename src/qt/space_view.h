#pragma once

#include "qt/side_window_view.h"

namespace fern {

class TSpace;

/// The space game's view.
class SpaceView : public SideWindowView {
    Q_OBJECT
public:
    SpaceView(TSpace& form, const EventGate& gate);
};

} // namespace fern

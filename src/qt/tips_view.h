#pragma once

#include "qt/side_window_view.h"

namespace fern {

class TForm5;

/// The tips window's view.
class TipsView : public SideWindowView {
    Q_OBJECT
public:
    TipsView(TForm5& form, const EventGate& gate);
};

} // namespace fern

#pragma once

#include "qt/side_window_view.h"

namespace fern {

class TForm3;

/// The about box's view.
class AboutView : public SideWindowView {
    Q_OBJECT
public:
    AboutView(TForm3& form, const EventGate& gate);
};

} // namespace fern

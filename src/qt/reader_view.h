#pragma once

#include "qt/side_window_view.h"

namespace fern {

class Treader;

/// The text viewer's view.
class ReaderView : public SideWindowView {
    Q_OBJECT
public:
    ReaderView(Treader& form, const EventGate& gate);
};

} // namespace fern

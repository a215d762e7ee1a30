#pragma once

#include "qt/side_window_view.h"

namespace fern {

class TForm4;

/// The CPU information window's view.
class CpuInfoView : public SideWindowView {
    Q_OBJECT
public:
    CpuInfoView(TForm4& form, const EventGate& gate);
};

} // namespace fern

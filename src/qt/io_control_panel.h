#pragma once

#include "qt/widget_kit.h"

#include <QGroupBox>

namespace fern {

class TForm1;

/// "I/O control": the two cartridge slots and the two disk drives, with the buttons that empty
/// them and the two that move a medium down into the second slot or drive.
class IoControlPanel : public QGroupBox {
public:
    IoControlPanel(TForm1& form, WidgetKit& kit);
};

} // namespace fern

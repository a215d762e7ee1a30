#pragma once

#include "qt/widget_kit.h"

#include <QGroupBox>

#include <utility>
#include <vector>

namespace fern {

class TForm1;
enum class DropTarget;

/// "I/O control": the two cartridge slots and the two disk drives, with the buttons that empty
/// them and the two that move a medium down into the second slot or drive.
class IoControlPanel : public QGroupBox {
public:
    IoControlPanel(TForm1& form, WidgetKit& kit);

    /// The group box of each slot and drive, with the place a file dropped on it goes.
    const std::vector<std::pair<QWidget*, DropTarget>>& dropAreas() const { return m_dropAreas; }

private:
    std::vector<std::pair<QWidget*, DropTarget>> m_dropAreas;
};

} // namespace fern

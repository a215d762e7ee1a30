#pragma once

#include "qt/widget_kit.h"

#include <QGroupBox>

namespace fern {

class TForm1;

/// " Brain": the game table's state, the buttons that teach it the current game's music, cover
/// and name, the name edit, the counts and the button that deletes the current record.
class BrainPanel : public QGroupBox {
public:
    BrainPanel(TForm1& form, WidgetKit& kit);
};

} // namespace fern

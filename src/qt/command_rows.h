#pragma once

#include "qt/widget_kit.h"

#include <QWidget>

namespace fern {

class TForm1;

/// The band of the middle view: the "Advanced" options with the button `toon2` beside them, then
/// the emulator's name with the command line (`editline`) and "Last command:" with the last
/// launch (`start`).
class CommandBand : public QWidget {
public:
    CommandBand(TForm1& form, WidgetKit& kit);

    /// The width the band would ask for if it were built now, found without building it.
    static int widthHint(TForm1& form, WidthProbes& probes);
};

} // namespace fern

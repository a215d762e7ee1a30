#pragma once

#include "qt/widget_kit.h"

#include <QWidget>

class QToolButton;

namespace fern {

class TForm1;

/// The band of the tallest view: the music panel (Panel2) beside the record panel (Panel3), whose
/// edits and combos show the current game record above its ten-button navigator.
class RecordBand : public QWidget {
public:
    RecordBand(TForm1& form, WidgetKit& kit);

    /// The width the band would ask for if it were built now, found without building it.
    static int widthHint(TForm1& form, WidthProbes& probes);

    /// The navigator's buttons, first to refresh.
    static constexpr int NavigatorButtons = 10;
    QToolButton* navigatorButton(int index) const { return m_navigator[index]; }

private:
    QToolButton* m_navigator[NavigatorButtons] = {};
};

} // namespace fern

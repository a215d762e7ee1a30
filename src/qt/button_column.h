#pragma once

#include "qt/widget_kit.h"

#include <QPixmap>
#include <QWidget>

namespace fern {

class TForm1;

/// The right-hand column of the window's main buttons, from "MSX!" down to `toon`, on its tall
/// picture (Image1).
class ButtonColumn : public QWidget {
public:
    ButtonColumn(TForm1& form, WidgetKit& kit);

protected:
    /// The picture is painted at whatever size the column gets.
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace fern

/*
 * Builds the window's right-hand column of main buttons from the form's button models and paints a
 * stored picture behind them. Each model becomes a widget from the kit and gets a spoken name,
 * since the captions alone say little. The `toon` button is placed apart from the other six. The
 * picture is cached and rebuilt only when the column's size changes.
 */
#include "qt/button_column.h"

#include "msx/form1.h"
#include "qt/stored_pictures.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace fern {

ButtonColumn::ButtonColumn(TForm1& form, WidgetKit& kit)
{
    setObjectName("Image1");
    auto* layout = tight(new QVBoxLayout(this), 6, 4);
    // Each named for what it does: several captions are one word or a sign.
    const std::pair<Button*, const char*> buttons[] = {
        {&form.startknop, "Start the emulator (MSX!)"}, {&form.endknop, "Quit"},
        {&form.nextrandom, "Next random song"},          {&form.stopmusic, "Stop the music"},
        {&form.Loadknop, "Load the settings"},          {&form.Saveknop, "Save the settings"}};
    for (const auto& [model, spokenAs] : buttons) {
        auto* widget = kit.button(*model, 62);
        widget->setAccessibleName(spokenAs);
        layout->addWidget(widget);
    }
    // The stretch takes all spare height, so the six buttons stay at the top and `toon` sits at
    // the bottom.
    layout->addStretch(1);
    auto* more = kit.button(form.toon, 62);
    more->setAccessibleName("Show more or less of the window");
    layout->addWidget(more);
}

void ButtonColumn::paintEvent(QPaintEvent*)
{
    // A default pixmap is 0 by 0, so the first paint of a sized column builds the picture; later
    // paints reuse it until a resize.
    if (m_picture.size() != size())
        m_picture = stored::buttonColumn(width(), height());
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace fern

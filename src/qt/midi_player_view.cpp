#include "qt/midi_player_view.h"

#include "music/midi_player_window.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace fern {

MidiPlayerView::MidiPlayerView(TForm6& form, const EventGate& gate) : SideWindowView(form.Form6, gate)
{
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addStretch(1);
    auto* quit = new QPushButton;
    m_bind.button(form.Button3, quit);
    layout->addWidget(quit, 0, Qt::AlignRight);
    setCentralWidget(central);
    setFixedSize(483, 146);
}

} // namespace fern

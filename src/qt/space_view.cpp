#include "qt/space_view.h"

#include "windows/space_game.h"

#include <QFrame>

namespace fern {

SpaceView::SpaceView(TSpace& form, const EventGate& gate) : SideWindowView(form.Space, gate)
{
    fileMenu(form.Quit1);
    auto* field = new QFrame;
    field->setObjectName("Panel1");
    field->setAutoFillBackground(true);
    QPalette black = field->palette();
    black.setColor(QPalette::Window, Qt::black);
    field->setPalette(black);
    setCentralWidget(field);
    setFixedSize(870, 640);
}

} // namespace fern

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
    for (Button* model : {&form.startknop, &form.endknop, &form.nextrandom, &form.stopmusic, &form.Loadknop,
                          &form.Saveknop})
        layout->addWidget(kit.button(*model, 62));
    layout->addStretch(1);
    layout->addWidget(kit.button(form.toon, 62));
}

void ButtonColumn::paintEvent(QPaintEvent*)
{
    if (m_picture.size() != size())
        m_picture = stored::buttonColumn(width(), height());
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace fern

#include "qt/about_view.h"

#include "windows/about_box.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fern {

AboutView::AboutView(TForm3& form, const EventGate& gate) : SideWindowView(form.Form3, gate)
{
    fileMenu(form.Quit1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* picture = new PictureBox;
    picture->setAccessibleName("Logo");
    picture->setAlignment(Qt::AlignCenter);
    m_bind.picture(form.Image1, picture);
    layout->addWidget(picture, 1);
    auto* credits = new QLabel;
    credits->setAlignment(Qt::AlignCenter);
    m_bind.label(form.Label1, credits);
    layout->addWidget(credits);
    auto* mail = new QLabel;
    mail->setAlignment(Qt::AlignCenter);
    QFont underlined = mail->font();
    underlined.setUnderline(true);
    mail->setFont(underlined);
    m_bind.label(form.Label2, mail);
    form.Label2.setColour(0x0000FF);
    layout->addWidget(mail);
    setCentralWidget(central);
    setFixedSize(360, 260);
}

} // namespace fern

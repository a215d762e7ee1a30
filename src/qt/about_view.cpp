#include "qt/about_view.h"

#include "qt/stored_pictures.h"
#include "windows/about_box.h"

#include <QLabel>
#include <QScreen>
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
    picture->setStoredPicture(stored::logo());
    m_bind.picture(form.Image1, picture);
    layout->addWidget(picture, 1);
    auto* credits = new QLabel;
    credits->setAlignment(Qt::AlignCenter);
    m_bind.label(form.Label1, credits);
    layout->addWidget(credits);
    auto* mail = new QLabel;
    mail->setAlignment(Qt::AlignCenter);
    m_bind.linkLabel(form.Label2, mail);
    layout->addWidget(mail);
    setCentralWidget(central);
    setFixedSize(360, 260);
    // The box opens in the middle of the desktop.
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
}

} // namespace fern

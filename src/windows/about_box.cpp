#include "windows/about_box.h"

#include "core/picture_files.h"
#include "platform/shell_opener.h"

namespace fern {

TForm3::TForm3(ShellOpener& shell, const PictureFiles& pictures)
    : m_shell(shell), m_pictures(pictures)
{
    Label2.setColour(0x0000FF);
    Image1.onClick = [this] { Image1Click(); };
    Image1.onDblClick = [this] { Image1DblClick(); };
    Label2.onClick = [this] { Label2Click(); };
    Quit1.onClick = [this] { Quit1Click(); };
}

void TForm3::Image1Click()
{
    m_pictures.load(Image1, {"images", "kelp.bmp"});
}

void TForm3::Image1DblClick()
{
    m_pictures.load(Image1, {"images", "fernlogo.bmp"});
    Form3.close();
}

void TForm3::Label2Click()
{
    m_shell.openUrl("mailto:" + Label2.caption());
}

void TForm3::Quit1Click() { Form3.close(); }

} // namespace fern

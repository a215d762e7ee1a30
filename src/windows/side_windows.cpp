#include "windows/side_windows.h"

#include "msx/form1.h"

namespace fern {

Treader::Treader()
{
    Button1.onClick = [this] { Button1Click(); };
    Quit1.onClick = [this] { Quit1Click(); };
}

void Treader::Button1Click() { reader.close(); }

void Treader::Quit1Click() { reader.close(); }

TForm3::TForm3()
{
    Quit1.onClick = [this] { Quit1Click(); };
}

void TForm3::Quit1Click() { Form3.close(); }

TForm4::TForm4(const TForm1& main) : m_main(main)
{
    Button1.onClick = [this] { Button1Click(); };
    FormCreate();
}

void TForm4::FormCreate()
{
    vendor.setCaption(m_main.CpuVendorLine);
    cputype.setCaption(m_main.CpuTypeLine);
}

void TForm4::Button1Click() { Form4.close(); }

TForm6::TForm6()
{
    Button3.onClick = [this] { Button3Click(); };
}

void TForm6::Button3Click() { Form6.close(); }

TSpace::TSpace()
{
    Quit1.onClick = [this] { Quit1Click(); };
}

void TSpace::Quit1Click() { Space.close(); }

} // namespace fern

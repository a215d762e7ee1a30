#include "windows/cpu_info.h"

namespace fern {

TForm4::TForm4()
{
    Button1.onClick = [this] { Button1Click(); };
}

void TForm4::FormCreate(const std::string& cpuVendorLine, const std::string& cpuTypeLine)
{
    vendor.setCaption(cpuVendorLine);
    cputype.setCaption(cpuTypeLine);
}

void TForm4::Button1Click() { Form4.close(); }

} // namespace fern

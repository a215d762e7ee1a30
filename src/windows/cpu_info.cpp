#include "windows/cpu_info.h"

#include <algorithm>
#include <cstring>

namespace fern {

CpuIdentity queryCpu(const CpuId& cpuid)
{
    CpuIdentity identity;
    const auto maker = cpuid.execute(0);
    if (!maker)
        return identity;
    char vendor[12];
    std::memcpy(vendor, &maker->ebx, 4);
    std::memcpy(vendor + 4, &maker->edx, 4);
    std::memcpy(vendor + 8, &maker->ecx, 4);
    // A processor that leaves the text empty would otherwise put zero bytes on the screen.
    identity.vendor.assign(vendor, std::find(vendor, vendor + sizeof vendor, '\0'));
    if (const auto signature = cpuid.execute(1))
        identity.type = (signature->eax >> 8) & 0xF;
    return identity;
}

TForm4::TForm4()
{
    Button1.onClick = [this] { Button1Click(); };
    Quit1.onClick = [this] { Quit1Click(); };
}

void TForm4::FormCreate(const std::string& cpuVendorLine, const std::string& cpuTypeLine)
{
    vendor.setCaption(cpuVendorLine);
    cputype.setCaption(cpuTypeLine);
}

void TForm4::Button1Click() { Form4.close(); }

// Like the Close button: a Quit item that did nothing would only puzzle.
void TForm4::Quit1Click() { Form4.close(); }

} // namespace fern

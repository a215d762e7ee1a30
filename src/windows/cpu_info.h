#pragma once

#include "controls/controls.h"
#include "platform/cpu_id.h"

#include <string>

namespace fern {

/// The CpuInfo module's query, asked once when the program starts: the maker's text from function
/// 0 (EBX, EDX, ECX, each register's bytes lowest first, up to the first zero byte) and the family
/// field of function 1 as it is, without the extended family. Without the instruction the vendor
/// stays empty and the type 4.
CpuIdentity queryCpu(const CpuId& cpuid);

/// The CPU information window; its labels take the main window's two CPU lines once.
class TForm4 : public ControlGroup {
public:
    TForm4();
    /// The creation step, after the main window's start-up has made the two lines.
    void FormCreate(const std::string& cpuVendorLine, const std::string& cpuTypeLine);
    void Button1Click();
    void Quit1Click();

    Window Form4{*this, "Form4", "CPU Information"};
    Label vendor{*this, "vendor", "vendor"};
    Label cputype{*this, "cputype", "cputype"};
    Button Button1{*this, "Button1", "&Close"};
    MenuItem Quit1{*this, "Quit1", "&Quit"};
};

} // namespace fern

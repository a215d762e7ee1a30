#pragma once

#include "controls/controls.h"

#include <string>

namespace fern {

/// The CPU information window; its labels take the main window's two CPU lines once.
class TForm4 {
public:
    TForm4();
    /// The creation step, after the main window's start-up has made the two lines.
    void FormCreate(const std::string& cpuVendorLine, const std::string& cpuTypeLine);
    void Button1Click();

    Window Form4{"Form4", "CPU Information"};
    Label vendor{"vendor", "vendor"};
    Label cputype{"cputype", "cputype"};
    Button Button1{"Button1", "&Close"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

} // namespace fern

#pragma once

#include "controls/controls.h"

namespace fern {

/// The text viewer for the emulator manual and the other texts. It lives from the program's start
/// to its end; closing it only hides it.
class Treader {
public:
    Treader();
    void Button1Click();
    void Quit1Click();

    Window reader{"reader", "fMSX-Dos manual"};
    Memo fmsxman{"fmsxman"};
    Button Button1{"Button1", "&Close reader"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

} // namespace fern

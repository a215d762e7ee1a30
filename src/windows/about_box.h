#pragma once

#include "controls/controls.h"

namespace fern {

/// The about box; closing it only hides it.
class TForm3 {
public:
    TForm3();
    void Quit1Click();

    Window Form3{"Form3", "About FERN MSX 2.0F"};
    Picture Image1{"Image1"};
    Label Label1{"Label1", "FERN MSX Frontend (c) 1999-2001 the FERN team"};
    Label Label2{"Label2", "fern@fern-msx.invalid"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

} // namespace fern

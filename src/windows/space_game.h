#pragma once

#include "controls/controls.h"

namespace fern {

/// The space mini game.
class TSpace {
public:
    TSpace();
    void Quit1Click();

    Window Space{"Space", "Space"};
    MenuItem Quit1{"Quit1", "&Quit"};
};

} // namespace fern

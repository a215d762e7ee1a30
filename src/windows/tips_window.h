#pragma once

#include "controls/controls.h"

#include <string>
#include <vector>

namespace fern {

/// The tips window, in which the option controls explain themselves while tips are on.
class TForm5 : public ControlGroup {
public:
    TForm5();

    /// Shows the window and replaces its whole text by `lines`.
    void showTip(std::vector<std::string> lines);
    void Panel1Click();

    Window Form5{*this, "Form5", "FERN MSX Tips"};
    Memo Memo1{*this, "Memo1"};
    /// The bar along the bottom that acts as a button.
    Button Panel1{*this, "Panel1", "&Close"};
};

} // namespace fern

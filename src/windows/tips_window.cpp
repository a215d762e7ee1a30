#include "windows/tips_window.h"

namespace fern {

TForm5::TForm5()
{
    Panel1.onClick = [this] { Panel1Click(); };
}

void TForm5::showTip(std::vector<std::string> lines)
{
    Form5.show();
    Memo1.setLines(std::move(lines));
}

void TForm5::Panel1Click()
{
    Form5.close();
}

} // namespace fern

#include "windows/about_box.h"

namespace fern {

TForm3::TForm3()
{
    Quit1.onClick = [this] { Quit1Click(); };
}

void TForm3::Quit1Click() { Form3.close(); }

} // namespace fern

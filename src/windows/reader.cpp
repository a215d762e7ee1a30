#include "windows/reader.h"

namespace fern {

Treader::Treader()
{
    Button1.onClick = [this] { Button1Click(); };
    Quit1.onClick = [this] { Quit1Click(); };
}

void Treader::Button1Click() { reader.close(); }

void Treader::Quit1Click() { reader.close(); }

} // namespace fern

#include "windows/space_game.h"

namespace fern {

TSpace::TSpace()
{
    Quit1.onClick = [this] { Quit1Click(); };
}

void TSpace::Quit1Click() { Space.close(); }

} // namespace fern

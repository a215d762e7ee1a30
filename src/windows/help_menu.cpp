#include "msx/form1.h"

#include "windows/about_box.h"
#include "windows/cpu_info.h"
#include "windows/space_game.h"

// The Help menu and the File menu's game: the side windows that the main window shows.

namespace fern {

void TForm1::fmsxhelpClick() {}

void TForm1::Konamicombos1Click() {}

void TForm1::Info1Click() {}

void TForm1::FERNCFG1Click() {}

void TForm1::Showtips1Click()
{
    if (ShowTips == 0) {
        Showtips1.setCaption("Don't show tips");
        ShowTips = 1;
    } else {
        Showtips1.setCaption("Show tips");
        ShowTips = 0;
    }
}

void TForm1::associationClick()
{
    m_sides.cpuInfo.Form4.show();
}

void TForm1::About1Click()
{
    m_sides.about.Form3.show();
}

void TForm1::Game1Click()
{
    m_sides.space.Space.show();
}

} // namespace fern

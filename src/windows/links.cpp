#include "msx/form1.h"

#include "windows/side_windows.h"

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
    if (m_windows.cpuInfo)
        m_windows.cpuInfo->Form4.show();
}

void TForm1::About1Click()
{
    if (m_windows.about)
        m_windows.about->Form3.show();
}

void TForm1::Game1Click()
{
    if (m_windows.space)
        m_windows.space->Space.show();
}

void TForm1::DownloadROMPAK1Click() {}
void TForm1::Downloademulator1Click() {}
void TForm1::Downloadgames1Click() {}
void TForm1::ContactUS1Click() {}
void TForm1::ContactFERN1Click() {}
void TForm1::FERNonline1Click() {}
void TForm1::Lookforupdate1Click() {}
void TForm1::GotoMSXDatabase1Click() {}

} // namespace fern

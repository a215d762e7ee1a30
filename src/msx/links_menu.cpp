#include "msx/form1.h"

#include "platform/shell_opener.h"
#include "windows/links.h"

// The menu items that open web pages and mail links through the desktop shell; the shell reports
// nothing back, so a link that cannot be opened fails silently.

namespace fern {

void TForm1::DownloadROMPAK1Click() { m_seams.shell.openUrl(links::RomPack); }
void TForm1::Downloademulator1Click() { m_seams.shell.openUrl(links::Emulator); }
void TForm1::Downloadgames1Click() { m_seams.shell.openUrl(links::Games); }
void TForm1::ContactUS1Click() { m_seams.shell.openUrl(std::string("mailto:") + links::AuthorMail); }
void TForm1::ContactFERN1Click()
{
    m_seams.shell.openUrl(std::string("mailto:") + links::AuthorMail + "?subject=" + links::GroupMailSubject);
}
void TForm1::FERNonline1Click() { m_seams.shell.openUrl(links::Home); }
void TForm1::Lookforupdate1Click() { m_seams.shell.openUrl(links::Updates); }
void TForm1::GotoMSXDatabase1Click() { m_seams.shell.openUrl(links::GameHall); }

} // namespace fern

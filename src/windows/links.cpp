#include "msx/form1.h"

// The menu items that open web pages and mail links through the desktop shell.

namespace fern {

void TForm1::DownloadROMPAK1Click() {}
void TForm1::Downloademulator1Click() {}
void TForm1::Downloadgames1Click() {}
void TForm1::ContactUS1Click() {}
void TForm1::ContactFERN1Click() {}
void TForm1::FERNonline1Click() {}
void TForm1::Lookforupdate1Click() {}
void TForm1::GotoMSXDatabase1Click() {}

} // namespace fern

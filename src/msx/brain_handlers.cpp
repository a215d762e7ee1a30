#include "msx/form1.h"

// The Brain's handlers and helpers: the work is the Brain's and the cartridge identity's.

namespace fern {

void TForm1::searchgame() { m_brain.searchgame(); }
void TForm1::checkforinput() { m_brain.checkforinput(); }
void TForm1::notfound() { m_brain.notfound(); }
void TForm1::found() { m_brain.found(); }
void TForm1::Button2Click() { m_brain.deleteGame(); }
void TForm1::Button7Click() { m_brain.startRenaming(); }
void TForm1::Button8Click() { m_brain.storeName(); }
void TForm1::gamepicDblClick() { m_brain.chooseCover(); }
void TForm1::addsoundClick() { m_brain.linkPlayingSong(); }
void TForm1::DBNavigatorClick(Navigator::Key key) { m_brain.navigatorClick(key); }
void TForm1::useDetectedTypeClick() { m_identity.useDetectedType(); }
void TForm1::autoDetectTypeClick() { m_identity.switchAutomatic(); }

} // namespace fern

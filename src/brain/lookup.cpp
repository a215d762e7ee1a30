#include "msx/form1.h"

// The game table ("Brain") is not built yet: the lookup finds nothing and asks nothing, and no
// record is ever in sync, so the option handlers write nothing back.

namespace fern {

void TForm1::openTable() {}

void TForm1::closeTable() {}

int TForm1::recordCount() const
{
    return 0;
}

void TForm1::searchgame() {}

void TForm1::checkforinput()
{
    RecordInSync = 0;
}

void TForm1::notfound() {}

void TForm1::found() {}

void TForm1::writeBack(Field, const std::string&) {}

void TForm1::Button2Click()
{
    checkforinput();
}

void TForm1::Button7Click()
{
    checkforinput();
}

void TForm1::Button8Click()
{
    checkforinput();
}

void TForm1::gamepicDblClick()
{
    checkforinput();
}

void TForm1::addsoundClick()
{
    checkforinput();
}

} // namespace fern

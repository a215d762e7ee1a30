#include "msx/form1.h"

#include "brain/game_table.h"
#include "platform/dialogs.h"

// The record panel: its controls show the table's current record, a player's typing goes into
// the record's edit copy, and the navigator bar moves through and edits the whole table.

namespace fern {

namespace {

/// One control of the record panel and the field it shows: an edit box or an editable list.
struct RecordControl {
    Field field;
    Edit Form1Controls::*edit = nullptr;
    Combo Form1Controls::*list = nullptr;
};

constexpr RecordControl RecordControls[] = {
    {Field::Gamemedium, nullptr, &Form1Controls::EditGamemedium},
    {Field::Gamename, &Form1Controls::EditGamename},
    {Field::Mediumname, &Form1Controls::EditMediumname},
    {Field::Romtype, nullptr, &Form1Controls::EditRomtype},
    {Field::Memory, nullptr, &Form1Controls::Editmemory},
    {Field::Videomemory, nullptr, &Form1Controls::Editvideomemory},
    {Field::MSXtype, nullptr, &Form1Controls::EditMSXtype},
    {Field::SCC, nullptr, &Form1Controls::EditSCC},
    {Field::FMPAC, nullptr, &Form1Controls::EditFMPAC},
    {Field::Imagename, &Form1Controls::Editimage},
    {Field::Track, &Form1Controls::Edittrack},
};

} // namespace

void TForm1::wireRecordPanel()
{
    for (const RecordControl& control : RecordControls) {
        const Field field = control.field;
        if (control.edit) {
            Edit& edit = this->*control.edit;
            edit.onChange = [this, field, &edit] { recordFieldEdited(field, edit.text()); };
        } else {
            Combo& list = this->*control.list;
            list.onChange = [this, field, &list] { recordFieldEdited(field, list.text()); };
        }
    }
    DBNavigator.onClick = [this](Navigator::Key key) { DBNavigatorClick(key); };
}

void TForm1::showRecord()
{
    const GameTable& table = m_seams.table;
    for (const RecordControl& control : RecordControls) {
        std::string value = table.field(control.field).value_or("");
        if (control.edit)
            (this->*control.edit).setText(std::move(value));
        else
            (this->*control.list).setText(std::move(value));
    }
}

void TForm1::recordFieldEdited(Field field, const std::string& text)
{
    GameTable& table = m_seams.table;
    // Typing into an empty table's panel has no record to go into.
    if (!table.hasCurrent() && table.state() != GameTable::State::Insert) {
        showRecord();
        return;
    }
    table.setField(field, text);
}

void TForm1::DBNavigatorClick(Navigator::Key key)
{
    GameTable& table = m_seams.table;
    const auto act = [&] {
        switch (key) {
        case Navigator::Key::First: table.first(); break;
        case Navigator::Key::Prior: table.prior(); break;
        case Navigator::Key::Next: table.next(); break;
        case Navigator::Key::Last: table.last(); break;
        case Navigator::Key::Insert: table.insertEmpty(); break;
        case Navigator::Key::Delete:
            if (table.hasCurrent() && m_seams.dialogs.confirmOkCancel("Delete record?"))
                table.remove();
            break;
        case Navigator::Key::Edit: table.edit(); break;
        case Navigator::Key::Post: table.post(); break;
        case Navigator::Key::Cancel: table.cancel(); break;
        case Navigator::Key::Refresh: table.refresh(); break;
        }
    };
    // Whatever fails, the panel shows the record as the table has it.
    try {
        act();
    } catch (...) {
        showRecord();
        throw;
    }
    showRecord();
}

} // namespace fern

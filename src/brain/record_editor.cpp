#include "brain/brain.h"

#include "brain/game_table.h"
#include "core/scope_guard.h"
#include "platform/dialogs.h"

// The record panel: its controls show the table's current record, a player's typing goes into
// the record's edit copy, and the navigator bar moves through and edits the whole table.

namespace fern {

namespace {

/// One control of the record panel and the field it shows: an edit box or an editable list.
struct RecordControl {
    Field field;
    Edit RecordPanelControls::*edit = nullptr;
    Combo RecordPanelControls::*list = nullptr;
};

constexpr RecordControl RecordControls[] = {
    {Field::Gamemedium, nullptr, &RecordPanelControls::EditGamemedium},
    {Field::Gamename, &RecordPanelControls::EditGamename},
    {Field::Mediumname, &RecordPanelControls::EditMediumname},
    {Field::Romtype, nullptr, &RecordPanelControls::EditRomtype},
    {Field::Memory, nullptr, &RecordPanelControls::Editmemory},
    {Field::Videomemory, nullptr, &RecordPanelControls::Editvideomemory},
    {Field::MSXtype, nullptr, &RecordPanelControls::EditMSXtype},
    {Field::SCC, nullptr, &RecordPanelControls::EditSCC},
    {Field::FMPAC, nullptr, &RecordPanelControls::EditFMPAC},
    {Field::Imagename, &RecordPanelControls::Editimage},
    {Field::Track, &RecordPanelControls::Edittrack},
};

} // namespace

void Brain::wireRecordPanel()
{
    for (const RecordControl& control : RecordControls) {
        const Field field = control.field;
        if (control.edit) {
            Edit& edit = m_record.*control.edit;
            edit.onChange = [this, field, &edit] { recordFieldEdited(field, edit.text()); };
        } else {
            Combo& list = m_record.*control.list;
            list.onChange = [this, field, &list] { recordFieldEdited(field, list.text()); };
        }
    }
}

void Brain::showRecord()
{
    const GameTable& table = m_seams.table;
    for (const RecordControl& control : RecordControls) {
        std::string value = table.field(control.field).value_or("");
        if (control.edit)
            (m_record.*control.edit).setText(std::move(value));
        else
            (m_record.*control.list).setText(std::move(value));
    }
}

void Brain::recordFieldEdited(Field field, const std::string& text)
{
    GameTable& table = m_seams.table;
    // Typing into an empty table's panel has no record to go into.
    if (!table.hasCurrent() && table.state() != GameTable::State::Insert) {
        showRecord();
        return;
    }
    table.typeField(field, text);
}

void Brain::navigatorClick(Navigator::Key key)
{
    GameTable& table = m_seams.table;
    // Whatever fails, the panel shows the record as the table has it.
    const AtScopeExit follow([this] { showRecord(); });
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
}

} // namespace fern

#include "msx/form1.h"

#include "brain/game_table.h"
#include "brain/record_vocabulary.h"
#include "core/paths.h"
#include "platform/dialogs.h"

// The table learns from the player: a new game takes the present options, and the Brain box's
// buttons delete, rename, give a cover and link the playing song. Every write but adding goes to
// the record of the selected medium only.

namespace fern {

void TForm1::addGame()
{
    const std::string extension = extensionOf(CurrentMedium);
    const std::string medium = extension == ".ROM" || extension == ".rom"   ? "Rom"
                               : extension == ".dsk" || extension == ".DSK" ? "Disk"
                                                                             : "";
    showBrainState(true);
    loadPicture(gamepic, {"images", "none.bmp"});
    databaseline.setCaption(CurrentMedium);
    m_seams.table.insert({medium, withoutExtension(CurrentMedium), CurrentMedium, slota.text(),
                          leadingNumber(Sram.text()), leadingNumber(Svram.text()), computer.text(),
                          sccRecordText(sccselect.text()), FMPACselect.text(), "none.bmp"});
    showRecord();
}

void TForm1::writeBack(Field field, const std::string& value)
{
    m_seams.table.edit();
    m_seams.table.setField(field, value);
    m_seams.table.post();
    showRecord();
}

void TForm1::Button2Click()
{
    checkforinput();
    if (!RecordInSync)
        return;
    m_seams.table.remove();
    showRecord();
    databaseline.setCaption("None");
    showBrainState(false);
}

void TForm1::Button7Click()
{
    checkforinput();
    if (!RecordInSync)
        return;
    Edit1.setText(m_seams.table.field(Field::Gamename).value_or(""));
    Edit1.setVisible(true);
    Button8.setVisible(true);
    // The renaming box takes the name row's room.
    softwareLine.setVisible(false);
    window.setDefaultButton(&Button8);
}

void TForm1::Button8Click()
{
    checkforinput();
    if (!RecordInSync)
        return;
    writeBack(Field::Gamename, Edit1.text());
    databaseline.setCaption(m_seams.table.field(Field::Gamename).value_or(""));
    Button8.setVisible(false);
    Edit1.setVisible(false);
    softwareLine.setVisible(true);
    // Enter launches the emulator again once the renaming box is gone.
    window.setDefaultButton(&startknop);
}

void TForm1::gamepicDblClick()
{
    checkforinput();
    if (!RecordInSync)
        return;
    // Cancel chooses nothing: the stored cover and the one shown stay as they are.
    const auto chosen = m_seams.dialogs.openFile(OpenDialog1);
    if (!chosen)
        return;
    writeBack(Field::Imagename, fileNameOf(*chosen, m_paths.separator()));
    const auto image = m_seams.table.field(Field::Imagename);
    if (!image)
        return;
    if (coverFile(*image))
        loadPicture(gamepic, {"Images", *image});
    else
        m_seams.dialogs.message("Cannot find image");
}

void TForm1::addsoundClick()
{
    checkforinput();
    if (!RecordInSync)
        return;
    writeBack(Field::Track, std::to_string(SongNumber));
    m_seams.dialogs.message("Currently playing song linked to " + databaseline.caption());
}

} // namespace fern

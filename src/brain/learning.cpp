#include "brain/brain.h"

#include "brain/game_table.h"
#include "core/paths.h"
#include "core/picture_files.h"
#include "media/media_places.h"
#include "options/option_controls.h"
#include "music/music_control.h"
#include "platform/dialogs.h"

#include <array>
#include <iterator>

// The table learns from the player: a new game takes the present options, and the Brain box's
// buttons delete, rename, give a cover and link the playing song. Every write but adding goes to
// the record of the selected medium only.

namespace fern {

void Brain::addGame()
{
    const std::string& medium = m_media.CurrentMedium;
    const std::string extension = extensionOf(medium);
    std::array<std::string, std::size(FieldWidths)> values;
    values[static_cast<std::size_t>(Field::Gamemedium)] = extension == ".ROM" || extension == ".rom"   ? "Rom"
                                                          : extension == ".dsk" || extension == ".DSK" ? "Disk"
                                                                                                        : "";
    values[static_cast<std::size_t>(Field::Gamename)] = withoutExtension(medium);
    values[static_cast<std::size_t>(Field::Mediumname)] = medium;
    for (const OptionRow& row : m_options.table())
        if (row.field)
            values[static_cast<std::size_t>(*row.field)] = m_options.recordText(row);
    values[static_cast<std::size_t>(Field::Imagename)] = "none.bmp";
    showBrainState(true);
    showCover({"images", "none.bmp"});
    m_box.databaseline.setCaption(medium);
    m_seams.table.insert({values.begin(), values.end()});
    showRecord();
}

void Brain::writeBack(Field field, const std::string& value)
{
    m_seams.table.edit();
    m_seams.table.setField(field, value);
    m_seams.table.post();
    showRecord();
}

void Brain::deleteGame()
{
    checkforinput();
    if (!RecordInSync)
        return;
    m_seams.table.remove();
    showRecord();
    m_box.databaseline.setCaption("None");
    showBrainState(false);
}

void Brain::startRenaming()
{
    checkforinput();
    if (!RecordInSync)
        return;
    m_box.Edit1.setText(m_seams.table.field(Field::Gamename).value_or(""));
    m_box.Edit1.setVisible(true);
    m_box.Button8.setVisible(true);
    // The renaming box takes the name row's room.
    m_box.softwareLine.setVisible(false);
    m_host.renamingShown(true);
}

void Brain::storeName()
{
    checkforinput();
    if (!RecordInSync)
        return;
    writeBack(Field::Gamename, m_box.Edit1.text());
    m_box.databaseline.setCaption(m_seams.table.field(Field::Gamename).value_or(""));
    m_box.Button8.setVisible(false);
    m_box.Edit1.setVisible(false);
    m_box.softwareLine.setVisible(true);
    m_host.renamingShown(false);
}

void Brain::chooseCover()
{
    checkforinput();
    if (!RecordInSync)
        return;
    // Cancel chooses nothing: the stored cover and the one shown stay as they are.
    const auto chosen = m_seams.dialogs.openFile(m_record.OpenDialog1);
    if (!chosen)
        return;
    useCover(fileNameOf(*chosen));
}

void Brain::useCover(const std::string& imagename)
{
    writeBack(Field::Imagename, imagename);
    const auto image = m_seams.table.field(Field::Imagename);
    if (!image)
        return;
    if (coverFile(*image))
        showCover({"Images", *image});
    else
        m_seams.dialogs.message("Cannot find image");
}

void Brain::linkPlayingSong()
{
    checkforinput();
    if (!RecordInSync)
        return;
    writeBack(Field::Track, std::to_string(m_songs.songNumber()));
    m_seams.dialogs.message("Currently playing song linked to " + m_box.databaseline.caption());
}

} // namespace fern

#include "brain/brain.h"

#include "brain/game_table.h"
#include "core/paths.h"
#include "core/scope_guard.h"
#include "core/picture_files.h"
#include "media/media_places.h"
#include "options/option_controls.h"
#include "music/music_control.h"
#include "platform/dialogs.h"

#include <array>
#include <iterator>
#include <utility>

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
    const AtScopeExit follow([this] { showRecord(); });
    try {
        m_seams.table.insert({values.begin(), values.end()});
    } catch (const RecordExists& exists) {
        // Another copy added the game meanwhile, or a cut name is taken: that record stays the one.
        m_seams.dialogs.information(exists.what());
    }
}

void Brain::writeBack(Field field, const std::string& value)
{
    // Written at once or not at all: a failed write leaves nothing behind for a later post.
    const AtScopeExit follow([this] { showRecord(); });
    m_seams.table.writeField(field, value);
}

void Brain::deleteGame()
{
    checkforinput();
    if (!RecordInSync)
        return;
    std::vector<std::string> fields;
    for (std::size_t field = 0; field < std::size(FieldWidths); ++field)
        fields.push_back(m_seams.table.field(static_cast<Field>(field)).value_or(""));
    m_seams.table.remove();
    m_deleted = std::move(fields);
    m_box.undoDelete.setEnabled(true);
    showRecord();
    m_box.databaseline.setCaption("None");
    showBrainState(false);
}

void Brain::undoDelete()
{
    if (m_deleted.empty())
        return;
    const std::string& key = m_deleted[static_cast<std::size_t>(Field::Mediumname)];
    if (m_seams.table.positionOf(key)) {
        m_seams.dialogs.information("A record for " + key +
                                    " was added after the delete; the deleted record is not restored.");
        return;
    }
    m_seams.table.insert(m_deleted);
    const std::vector<std::string> restored = std::exchange(m_deleted, {});
    m_box.undoDelete.setEnabled(false);
    showRecord();
    showBrainState(true);
    m_box.databaseline.setCaption(restored[static_cast<std::size_t>(Field::Gamename)]);
    const std::string& image = restored[static_cast<std::size_t>(Field::Imagename)];
    if (coverFile(image))
        showCover({"Images", image});
    else
        showCover({"images", "none.bmp"});
    m_box.known.setCaption(std::to_string(m_seams.table.recordCount()));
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

std::optional<std::string> Brain::askForCover()
{
    checkforinput();
    if (!RecordInSync)
        return std::nullopt;
    // Cancel chooses nothing: the stored cover and the one shown stay as they are.
    return m_seams.dialogs.openFile(m_record.OpenDialog1);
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

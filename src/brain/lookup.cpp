#include "brain/brain.h"

#include "brain/game_table.h"
#include "core/error.h"
#include "core/picture_files.h"
#include "core/scope_guard.h"
#include "media/media_places.h"
#include "options/option_controls.h"
#include "music/music_control.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/old_table_import.h"

// The lookup of the selected medium and what follows it: a known game's settings applied on Yes,
// an unknown game added on Yes.

namespace fern {

namespace {

constexpr Rgb Red = 0xFF0000;
constexpr Rgb LimeGreen = 0x00FF00;

std::string importedText(const ImportedTable& imported)
{
    std::string kept;
    for (const std::string& name : imported.keptFiles)
        kept += (kept.empty() ? "" : ", ") + name;
    const std::string keptIn = "The old Paradox table's files are kept in " + imported.folder + ": " + kept;
    if (imported.damaged)
        return "The old Paradox game table could not be read to its end: it is damaged. An empty game table "
               "takes its place.\n\n" + keptIn;
    return std::to_string(imported.games) + (imported.games == 1 ? " game" : " games") + " imported\n\n" + keptIn;
}

} // namespace

Brain::Brain(BrainSeams seams, BrainBoxControls& box, RecordPanelControls& record, OptionControls& options,
             const MediaPlaces& media, SongChoice& songs, BrainHost& host)
    : m_seams(seams), m_box(box), m_record(record), m_options(options), m_media(media), m_songs(songs), m_host(host)
{
    wireRecordPanel();
    m_box.undoDelete.setEnabled(false);
    m_box.askToAdd.setChecked(true);
}

void Brain::openTable()
{
    m_tableOpen = false;
    m_tableWasBusy = false;
    // A missing table was said once at start-up; its buttons must not say it again at each click.
    m_record.DBNavigator.setEnabled(false);
    const std::string path = m_seams.paths.find(m_seams.files, {"MSXDATA", "gamedata.db"});
    if (const auto imported = m_seams.oldTable.importParadox(path)) {
        if (imported->damaged)
            m_seams.dialogs.error(importedText(*imported));
        else
            m_seams.dialogs.information(importedText(*imported));
    }
    try {
        m_seams.table.open(path);
    } catch (const TableInUse&) {
        m_tableWasBusy = true;
        throw;
    }
    m_tableOpen = true;
    m_record.DBNavigator.setEnabled(true);
    showRecord();
}

bool Brain::reopenBusyTable()
{
    if (m_seams.table.isOpen())
        return true;
    if (!m_tableWasBusy)
        return false;
    // Said, and the pick goes on without the Brain, as at start-up.
    try {
        openTable();
        m_box.known.setCaption(std::to_string(recordCount()));
    } catch (const Error& error) {
        m_seams.dialogs.error(error.what());
    }
    return m_seams.table.isOpen();
}

void Brain::closeTable()
{
    m_seams.table.close();
}

int Brain::recordCount()
{
    return m_seams.table.recordCount();
}

bool Brain::currentRecordIsMedium() const
{
    const auto key = m_seams.table.field(Field::Mediumname);
    return key && *key == m_media.CurrentMedium;
}

void Brain::showBrainState(bool found)
{
    m_box.brain.setCaption(found ? "Found" : "Not found");
    m_box.brain.setColour(found ? Red : LimeGreen);
    m_seams.pictures.load(m_box.Image2, {"images", found ? "brainactive.bmp" : "brain.bmp"});
}

void Brain::searchgame()
{
    const std::string& medium = m_media.CurrentMedium;
    // A table that could not be opened was reported at start-up; picking a game must still work.
    if (m_media.nothingSelected() || !reopenBusyTable())
        return;
    GameTable& table = m_seams.table;
    // The walk begins by moving to the first record, which posts an open edit: a key the player
    // corrected in the record panel, or a record inserted with the navigator, is found like any.
    try {
        table.first();
    } catch (const TableInUse&) {
        throw; // the walk could not go on either
    } catch (const Error& error) {
        // The record under the edit is gone: said once, the edit with it, and the lookup goes on.
        if (table.state() != GameTable::State::Browse)
            throw;
        m_seams.dialogs.error(error.what());
    }
    showRecord();
    m_box.databaseline.setCaption(medium);
    const int count = table.recordCount();
    m_box.ProgressBar1.setMin(0);
    m_box.ProgressBar1.setMax(count);
    // The counter and the bar end as a record-by-record walk would leave them, worked out from
    // the key order instead: a match at position k stops the counter at k (a match on the first
    // record leaves both as they were); no match runs it to one past the last record.
    const auto position = table.positionOf(medium);
    const int counter = position ? *position : count + 1;
    if (counter > 0) {
        m_box.ProgressBar1.setPosition(counter);
        m_box.rectot.setCaption(std::to_string(counter));
    }
    if (position && table.locate(medium)) {
        showRecord();
        {
            // What found applied before it stopped must still reach the command line.
            const OnFailure rebuild([this] {
                showRecord();
                m_host.linecreate();
            });
            found();
        }
        showRecord();
        return;
    }
    table.first();
    showRecord();
    notfound();
}

void Brain::checkforinput()
{
    if (m_media.CurrentMedium == "None") {
        m_seams.dialogs.information("First select a file.");
        RecordInSync = 0;
        return;
    }
    if (!m_seams.table.isOpen()) {
        RecordInSync = 0;
        return;
    }
    if (!currentRecordIsMedium() && m_seams.dialogs.confirm("Search for game ?"))
        searchgame();
    RecordInSync = currentRecordIsMedium() ? 1 : 0;
}

void Brain::optionChanged(const Control& control)
{
    checkforinput();
    const OptionRow* row = m_options.rowOf(control);
    if (RecordInSync && row && row->field)
        writeBack(*row->field, m_options.recordText(*row));
}

void Brain::notfound()
{
    showBrainState(false);
    if (m_media.CurrentMedium != "None" && m_box.askToAdd.checked() &&
        m_seams.dialogs.confirm("Game not found! Add to database?"))
        addGame();
    m_box.known.setCaption(std::to_string(m_seams.table.recordCount()));
}

void Brain::applyStoredOptions()
{
    for (const OptionRow& row : m_options.table()) {
        if (!row.field)
            continue;
        if (const auto stored = m_seams.table.field(*row.field))
            if (const auto item = row.itemFor(*stored))
                m_options.apply(row, *item);
    }
}

std::optional<std::string> Brain::coverFile(const std::string& imagename) const
{
    // A cover is a file of the picture folder, named by a record anyone may have written: a
    // path ("../settings.CFG", "/etc/passwd") is no cover.
    if (imagename.empty() || imagename == "." || imagename == ".." ||
        imagename.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return std::nullopt;
    const std::string file = m_seams.paths.find(m_seams.files, {"Images", imagename});
    return m_seams.files.isFile(file) ? std::optional<std::string>(file) : std::nullopt;
}

void Brain::showCover(std::initializer_list<std::string_view> parts)
{
    m_seams.pictures.load(m_box.gamepic, parts);
}

void Brain::found()
{
    GameTable& table = m_seams.table;
    showBrainState(true);
    if (!m_seams.dialogs.confirm("Use know gamesettings?"))
        return;
    m_box.databaseline.setCaption(table.field(Field::Gamename).value_or(""));
    const int machine = m_options.computer.itemIndex();
    applyStoredOptions();
    if (m_options.computer.itemIndex() != machine)
        m_host.machineApplied();
    // Left as an open edit: the next post or move writes it.
    if (!table.field(Field::Track)) {
        table.edit();
        table.setField(Field::Track, "0");
    }
    const std::string track = table.field(Field::Track).value_or("");
    const auto storedTrack = wholeNumber(track);
    if (!storedTrack)
        throw notAnInteger(track);

    if (const auto image = table.field(Field::Imagename)) {
        if (coverFile(*image)) {
            showCover({"Images", *image});
        } else {
            m_seams.dialogs.message("Cannot find image");
            showCover({"images", "none.bmp"});
        }
    } else {
        table.writeField(Field::Imagename, "none.bmp");
        showCover({"Images", "none.bmp"});
    }

    if (*storedTrack >= 1 && *storedTrack <= m_songs.songCount()) {
        if (m_songs.songExists(*storedTrack))
            m_songs.setSongNumber(*storedTrack);
        else
            m_seams.dialogs.message("Music not found");
        m_songs.Playsong();
    }
}

} // namespace fern

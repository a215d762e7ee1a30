#include "msx/form1.h"

#include "brain/game_table.h"
#include "core/error.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"

#include <charconv>

namespace fern {

namespace {

constexpr Rgb Red = 0xFF0000;
constexpr Rgb LimeGreen = 0x00FF00;

/// The stored texts that select an item of an option list, in the order of its items.
struct Recognised {
    Field field;
    Combo Form1Controls::*list;
    std::vector<const char*> texts;
};

const std::vector<Recognised>& recognisedTexts()
{
    static const std::vector<Recognised> table{
        {Field::MSXtype, &Form1Controls::computer, {"MSX1", "MSX2", "MSX2+"}},
        {Field::Memory, &Form1Controls::Sram, {"128", "256", "512"}},
        {Field::Videomemory, &Form1Controls::Svram, {"128", "256"}},
        // Without the trailing blanks that three of the list's items have.
        {Field::Romtype, &Form1Controls::slota,
         {"Konami 8kB", "Konami 16kB", "Konami5 8kB", "Konami4 8kB", "ASCII 8kB", "ASCII 16kB"}},
        {Field::SCC, &Form1Controls::sccselect, {"No", "Yes"}},
        {Field::FMPAC, &Form1Controls::FMPACselect,
         {"FM-PAC OFF", "FM-PAC OPL2 (Adlib)", "FM-PAC MPU401 (MIDI)", "FM-PAC MPU401 & OPL2"}},
    };
    return table;
}

/// A whole number in decimal, as the platform's conversion reads one; fails with its message.
int wholeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw notAnInteger(text);
    return value;
}

} // namespace

void TForm1::openTable()
{
    m_seams.table.open(m_paths.find(m_seams.files, {"MSXDATA", "gamedata.db"}));
    showRecord();
}

void TForm1::closeTable()
{
    m_seams.table.close();
}

int TForm1::recordCount()
{
    return m_seams.table.recordCount();
}

bool TForm1::currentRecordIsMedium() const
{
    const auto key = m_seams.table.field(Field::Mediumname);
    return key && *key == CurrentMedium;
}

void TForm1::showBrainState(bool found)
{
    brain.setCaption(found ? "Found" : "Not found");
    brain.setColour(found ? Red : LimeGreen);
    loadPicture(Image2, {"images", found ? "brainactive.bmp" : "brain.bmp"});
}

void TForm1::searchgame()
{
    // A table that could not be opened was reported at start-up; picking a game must still work.
    if (CurrentMedium == "*.rom" || CurrentMedium == "*.dsk" || !m_seams.table.isOpen())
        return;
    databaseline.setCaption(CurrentMedium);
    GameTable& table = m_seams.table;
    const int count = table.recordCount();
    ProgressBar1.setMin(0);
    ProgressBar1.setMax(count);
    // The counter and the bar end as a record-by-record walk would leave them, worked out from
    // the key order instead: a match at position k stops the counter at k (a match on the first
    // record leaves both as they were); no match runs it to one past the last record.
    const auto position = table.positionOf(CurrentMedium);
    const int counter = position ? *position : count + 1;
    if (counter > 0) {
        ProgressBar1.setPosition(counter);
        rectot.setCaption(std::to_string(counter));
    }
    if (position && table.locate(CurrentMedium)) {
        showRecord();
        try {
            found();
        } catch (...) {
            // What found applied before it stopped must still reach the command line.
            showRecord();
            linecreate();
            throw;
        }
        showRecord();
        return;
    }
    table.first();
    showRecord();
    notfound();
}

void TForm1::checkforinput()
{
    if (CurrentMedium == "None") {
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

void TForm1::notfound()
{
    showBrainState(false);
    if (CurrentMedium != "None" && m_seams.dialogs.confirm("Game not found! Add to database?"))
        addGame();
    known.setCaption(std::to_string(m_seams.table.recordCount()));
}

void TForm1::applyStoredOptions()
{
    for (const Recognised& row : recognisedTexts()) {
        const auto stored = m_seams.table.field(row.field);
        if (!stored)
            continue;
        for (std::size_t i = 0; i < row.texts.size(); ++i)
            if (*stored == row.texts[i]) {
                (this->*row.list).setItemIndex(static_cast<int>(i));
                break;
            }
    }
}

std::optional<std::string> TForm1::coverFile(const std::string& imagename) const
{
    const std::string file = m_paths.find(m_seams.files, {"Images", imagename});
    return m_seams.files.isFile(file) ? std::optional<std::string>(file) : std::nullopt;
}

void TForm1::found()
{
    GameTable& table = m_seams.table;
    showBrainState(true);
    if (!m_seams.dialogs.confirm("Use know gamesettings?"))
        return;
    databaseline.setCaption(table.field(Field::Gamename).value_or(""));
    applyStoredOptions();
    // Left as an open edit: the next post or move writes it.
    if (!table.field(Field::Track)) {
        table.edit();
        table.setField(Field::Track, "0");
    }
    const std::string track = table.field(Field::Track).value_or("");
    const int storedTrack = wholeNumber(track);

    const auto image = table.field(Field::Imagename);
    if (image) {
        if (coverFile(*image)) {
            loadPicture(gamepic, {"Images", *image});
        } else {
            m_seams.dialogs.message("Cannot find image");
            loadPicture(gamepic, {"images", "none.bmp"});
        }
    } else {
        table.edit();
        table.setField(Field::Imagename, "none.bmp");
        table.post();
        loadPicture(gamepic, {"Images", "none.bmp"});
    }

    if (storedTrack >= 1 && storedTrack <= SongCount) {
        if (m_seams.files.isFile(m_paths.find(m_seams.files, {"music", std::to_string(storedTrack) + ".mid"})))
            SongNumber = storedTrack;
        else
            m_seams.dialogs.message("Music not found");
        Playsong();
    }
}

} // namespace fern

#pragma once

// The Brain: the game table's operations as the main window uses them. It looks the selected
// medium up, applies a known game's settings, learns new games and the player's changes, and
// keeps the record panel in step with the table.

#include "brain/brain_controls.h"
#include "options/field.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class AppPaths;
class Dialogs;
class FileSystem;
class GameTable;
class MediaPlaces;
class OldTableImport;
class OptionControls;
class PictureFiles;
class SongChoice;

/// What the Brain asks of the window around it.
class BrainHost {
public:
    /// Builds the command line again from the controls.
    virtual void linecreate() = 0;
    /// The renaming box appeared (Enter then stores the name) or went (Enter launches again).
    virtual void renamingShown(bool shown) = 0;
    /// A known game's settings selected another machine: its picture follows.
    virtual void machineApplied() = 0;

protected:
    ~BrainHost() = default;
};

/// The outside world as the Brain sees it.
struct BrainSeams {
    GameTable& table;
    Dialogs& dialogs;
    const FileSystem& files;
    const AppPaths& paths;
    const PictureFiles& pictures;
    OldTableImport& oldTable;
};

class Brain {
public:
    Brain(BrainSeams seams, BrainBoxControls& box, RecordPanelControls& record, OptionControls& options,
          const MediaPlaces& media, SongChoice& songs, BrainHost& host);

    /// Opens the game table in the application directory's MSXDATA folder, importing an old
    /// Paradox table there first; remembers whether that worked, so a table that could not be
    /// opened is not asked again, except one that another program held: the next pick tries
    /// again. The record panel's navigator works only while the table is open.
    void openTable();
    void closeTable();
    /// Whether the table could be opened at start-up.
    bool tableOpen() const { return m_tableOpen; }
    /// The number of records in the game table.
    int recordCount();

    /// Looks the current medium up: the Brain box shows the walk's count, then a known game is
    /// offered (found) or adding an unknown one (notfound).
    void searchgame();
    /// Makes sure the current record belongs to the selected medium (offering a search when it
    /// does not) and sets RecordInSync accordingly.
    void checkforinput();
    void notfound();
    void found();

    /// The player changed the option of `control`: its record text goes into the record of the
    /// selected medium, after checkforinput.
    void optionChanged(const Control& control);

    /// The Brain box's buttons, on the record of the selected medium only.
    void deleteGame();
    /// Brings the record deleted last in this run back as the current record, unless a record
    /// with its key was added since (that is said, and nothing restored).
    void undoDelete();
    void startRenaming();
    void storeName();
    /// The cover button's question: after checkforinput, the picture file the player chose;
    /// nothing when the record is not the selected medium's or the player cancelled.
    std::optional<std::string> askForCover();
    /// The picture `imagename` of the images folder becomes the cover of the current record, as
    /// the cover step stores a chosen file: Imagename written and the cover shown.
    void useCover(const std::string& imagename);
    /// Whether the current record belongs to the selected medium now, asking nothing.
    bool recordIsMedium() const { return currentRecordIsMedium(); }
    void linkPlayingSong();

    /// The record panel follows the table's current record.
    void showRecord();
    /// A button of the record panel's navigator bar.
    void navigatorClick(Navigator::Key key);

    /// 1 only while checkforinput has found the current record to belong to the selected medium.
    std::uint8_t RecordInSync = 0;

private:
    /// Opens the table again when another program held it before; true when the table is open.
    bool reopenBusyTable();
    /// Whether the current record's key is the current medium (never on an empty table).
    bool currentRecordIsMedium() const;
    /// The Brain box's found or not-found state: caption, colour and state picture.
    void showBrainState(bool found);
    /// Adds the selected medium with the present options, after Yes to adding it.
    void addGame();
    /// Applies the current record's stored options to the option lists.
    void applyStoredOptions();
    /// Writes `value` into the current game record and shows it in the record panel.
    void writeBack(Field field, const std::string& value);
    /// The cover file of the record's Imagename, or nothing when no such file exists.
    std::optional<std::string> coverFile(const std::string& imagename) const;
    void showCover(std::initializer_list<std::string_view> parts);
    /// The player typed into a record panel control: the field goes into the record's edit copy.
    void recordFieldEdited(Field field, const std::string& text);
    void wireRecordPanel();

    BrainSeams m_seams;
    BrainBoxControls& m_box;
    RecordPanelControls& m_record;
    OptionControls& m_options;
    const MediaPlaces& m_media;
    SongChoice& m_songs;
    BrainHost& m_host;
    bool m_tableOpen = false;
    /// Another program held the table when it was to be opened.
    bool m_tableWasBusy = false;
    /// The fields of the record deleted last, for undoDelete; empty when there is none.
    std::vector<std::string> m_deleted;
};

} // namespace fern

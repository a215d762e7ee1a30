#pragma once

// The main window: its controls, its state and every handler and helper of it. The member
// functions are defined in the file of the subsystem they belong to (msx/, media/, brain/,
// settings/, music/, windows/).

#include "brain/field.h"
#include "core/paths.h"
#include "core/picture_files.h"
#include "msx/form1_controls.h"
#include "msx/start_up.h"
#include "music/music_control.h"
#include "platform/picture_loader.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class Treader;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TSpace;

/// The side windows that the main window shows; they live as long as it does.
struct SideForms {
    Treader& reader;
    TForm3& about;
    TForm4& cpuInfo;
    TForm5& tips;
    TForm6& midiPlayer;
    TSpace& space;
};

/// Where on the main window a file is dropped: one of the two cartridge slots or the two drives,
/// or anywhere else.
enum class DropTarget { Slot1, Slot2, DriveA, DriveB, Window };

/// The main window.
class TForm1 : public Form1Controls, public MusicControl {
public:
    static constexpr int Level1Height = 423;
    static constexpr int Level2Height = 516;
    static constexpr int Level3Height = 637;

    /// Makes the window with its controls in their design state; nothing is read yet.
    TForm1(Seams seams, const StartUp& startUp, SideForms sides);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    /// The start-up sequence. A failing step is shown in the error box and the sequence goes on
    /// with the next step; steps that depend on a failed one are skipped without a second message.
    void FormCreate();

    /// The directory the file browser lists; the emulator and the prompt start in it.
    const std::string& workingDirectory() const { return FileListBox1.directory(); }
    /// The window system shows the main window for the first time.
    void firstShown();

    // --- start and end (msx/form1.cpp)
    void endknopClick();
    void Close1Click();

    // --- option controls (msx/options.cpp)
    void computerClick();
    void freqClick();
    void SramChange();
    void SvramChange();
    void resolutieClick();
    void TrackBar1Change();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void sccselectClick();
    void FMPACselectClick();
    void volbarChange();
    void sqbarChange();
    void spritegroupChange();
    void vdpgroupChange();
    void sadapterClick();

    // --- command line (msx/command_line.cpp)
    void linecreate();

    // --- launch (msx/launch.cpp)
    void startknopClick();
    void opslaan();
    void fMSX1Click();
    void BrMSX1Click();
    void Prompt1Click();
    void Refresh1Click();
    /// The command that starts the emulator with the option file, as "Last command:" shows it.
    std::string launchCommand() const;

    // --- file browser (media/browser_chain.cpp)
    void FileListBox1Change();
    void FilterComboBox1Change();

    // --- view levels and the picture sequence (msx/view_levels.cpp)
    void toonClick();
    void toon2Click();
    void Show1Click();
    void gamepicClick();
    void cpupicClick();
    void fmpicClick();
    void sccpicClick();

    // --- slots and drives (media/slots.cpp)
    void Clear1Click();
    void Clear2Click();
    void Button1Click();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void slotaChange();
    /// Puts a cartridge in slot 1 as every way of choosing one does (file list, argument, drop):
    /// its path, its name on the label and as the current medium, the cartridge identified. The
    /// game lookup is the caller's.
    void placeCartridge(const std::string& path, const std::string& name);
    /// The same for a disk in drive A, which is not identified.
    void placeDisk(const std::string& path, const std::string& name);

    // --- dropped files (media/drops.cpp)
    /// Whether `path` (the file system's bytes) would be taken when dropped on `target`: a
    /// regular file, *.rom on a slot, *.dsk on a drive, either on the rest of the window.
    bool acceptsDrop(DropTarget target, const std::string& path) const;
    /// Puts the dropped file where the file list would (label, path, command line, and the game
    /// lookup for slot 1 and drive A) without moving the file list; on the window at large a
    /// cartridge goes to slot 1 and a disk to drive A, as the program's argument would. Does
    /// nothing for a file that `acceptsDrop` refuses.
    void dropFile(DropTarget target, const std::string& path);

    // --- game table and lookup (brain/lookup.cpp)
    void searchgame();
    void checkforinput();
    void notfound();
    void found();
    /// Opens the game table in the application directory's MSXDATA folder.
    void openTable();
    void closeTable();
    /// The number of records in the game table.
    int recordCount();

    // --- learning and editing records (brain/learning.cpp, brain/record_editor.cpp)
    void Button2Click();
    void Button7Click();
    void Button8Click();
    void gamepicDblClick();
    void addsoundClick();
    /// A button of the record panel's navigator bar.
    void DBNavigatorClick(Navigator::Key key);

    // --- knowing the cartridge by its contents (brain/cartridge_identity.cpp)
    /// Selects the detected mapper type in slota as the player's own choice would.
    void useDetectedTypeClick();
    /// Switches the automatic selection of the detected mapper type and remembers it.
    void autoDetectTypeClick();

    // --- settings file (settings/settings_file.cpp)
    void Save1Click();
    void SaveClose1Click();
    void LoadknopClick();

    // --- music (music/songs.cpp), also called by the MIDI player window
    void Playsong() override;
    void nextrandomClick();
    void nextsong() override;
    void previoussong() override;
    void stopmusicClick() override;
    void MediaPlayer1Notify();
    void checkmusicbtnClick();
    void playerClick();

    // --- side windows (windows/help_menu.cpp) and links (windows/links.cpp)
    void fmsxhelpClick();
    void Konamicombos1Click();
    void Info1Click();
    void FERNCFG1Click();
    void Showtips1Click();
    void associationClick();
    void About1Click();
    void Game1Click();
    void DownloadROMPAK1Click();
    void Downloademulator1Click();
    void Downloadgames1Click();
    void ContactUS1Click();
    void ContactFERN1Click();
    void FERNonline1Click();
    void Lookforupdate1Click();
    void GotoMSXDatabase1Click();

    // --- state of the main window, in the order of declaration
    std::string CurrentMedium;
    std::string SlotAPath;
    std::string SlotBPath;
    std::string DiskAPath;
    std::string DiskBPath;
    std::string CpuVendorLine;
    std::string CpuTypeLine;
    std::string TapeFile;
    std::string StartParamExt;
    int ShowTips = 0;
    int SongNumber = 0;
    int PictureSequence = 0;
    int SongCount = 0;
    std::uint8_t RecordInSync = 0;
    std::uint8_t MusicStoppedByUser = 0;
    // beside the window
    std::string EmulatorExe = "fmsx-dos.exe";
    int PanelLevel = 1;

private:
    void wireHandlers();
    void wireRecordPanel();
    /// Shows `lines` in the tips window while tips are on.
    void showTip(std::vector<std::string> lines);
    /// Writes `value` into the current game record while it belongs to the selected medium.
    void writeBack(Field field, const std::string& value);
    /// The file of song `number` in the music folder.
    std::string songFile(int number) const;
    /// A song drawn uniformly from 1 to SongCount into SongNumber.
    void drawRandomSong();
    /// Whether the current record's key is CurrentMedium (never on an empty table).
    bool currentRecordIsMedium() const;
    /// The Brain box's found or not-found state: caption, colour and state picture.
    void showBrainState(bool found);
    /// Adds the selected medium with the present options, after Yes to adding it.
    void addGame();
    /// Applies the current record's stored options to the option lists.
    void applyStoredOptions();
    /// Looks the cartridge of slot 1 up in the software database and shows what it knows; with
    /// automatic detection on, selects the detected mapper type in slota (no handler runs).
    void identifyCartridge();
    /// Slot 1 holds no cartridge any more: nothing is detected.
    void forgetCartridge();
    /// Reads whether the mapper type is detected automatically; off without its file.
    void loadDetectSetting();
    /// The record panel follows the table's current record.
    void showRecord();
    /// The player typed into a record panel control: the field goes into the record's edit copy.
    void recordFieldEdited(Field field, const std::string& text);
    /// The cover file of the record's Imagename, or nothing when no such file exists.
    std::optional<std::string> coverFile(const std::string& imagename) const;
    /// Loads a picture file of the application directory into `picture`; fails with "Cannot open
    /// file %s" or "Bitmap image is not valid".
    void loadPicture(Picture& picture, std::initializer_list<std::string_view> parts,
                     PictureFormat format = PictureFormat::Bitmap);
    /// `sccpic` follows `sccselect` (hidden at "SCC OFF", shown at "SCC ON", else left alone).
    void followSccPicture();
    /// `fmpic` is shown unless "FM-PAC OFF" is selected.
    void followFmPicture();
    /// The machine picture for a `computer` index; other indexes leave the picture.
    void loadMachinePicture(int index);
    /// Goes to a view level: window height, button and menu captions.
    void setLevel(int level, const char* toonCaption, const char* toon2Caption, const char* show1Caption);
    /// The drive defaults: application directory + "disks" + the image name.
    std::string defaultDisk(std::string_view image) const;
    /// Runs the chain after the file list changed: the name box, then the selection rule.
    void fileListChanged();
    /// The directory list moved: the file list follows, and its volume remembers it.
    void directoryChanged();
    void driveChanged();
    /// Shows the volume of the listed directory and remembers the directory under it.
    void rememberDirectory();

    // what the MIDI player window reads and changes
    int songNumber() const override { return SongNumber; }
    void setSongNumber(int number) override { SongNumber = number; }
    int songCount() const override { return SongCount; }
    int musicStoppedByUser() const override { return MusicStoppedByUser; }
    void setMusicStoppedByUser(int stopped) override { MusicStoppedByUser = static_cast<std::uint8_t>(stopped); }

    Seams m_seams;
    SideForms m_sides;
    AppPaths m_paths;
    PictureFiles m_pictureFiles{m_paths, m_seams.files, m_seams.pictures};
    std::vector<std::string> m_arguments;
    std::string m_startDirectory;
    CpuIdentity m_cpu;
    std::mt19937 m_random;
    /// The last directory shown under each volume, so choosing a volume returns there.
    std::map<std::string, std::string> m_lastDirectory;
    /// Whether the game table could be opened at start-up.
    bool m_tableOpen = false;
    /// The slota item detected for the cartridge of slot 1; -1 while none is.
    int m_detectedMapper = -1;
};

} // namespace fern

#pragma once

// The main window: its controls, its state and every handler and helper of it. The member
// functions are defined in the file of the subsystem they belong to (msx/, media/, brain/,
// settings/, music/, windows/).

#include "controls/controls.h"
#include "core/paths.h"
#include "media/file_browser.h"
#include "platform/cpu_id.h"
#include "platform/dialogs.h"
#include "platform/picture_loader.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class Dialogs;
class FileSystem;
class MidiPlayer;
class PictureLoader;
class ProcessLauncher;
class ShellOpener;
class Treader;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TSpace;

/// The outside world as the main window sees it.
struct Seams {
    Dialogs& dialogs;
    ProcessLauncher& launcher;
    ShellOpener& shell;
    MidiPlayer& midi;
    PictureLoader& pictures;
    FileSystem& files;
};

/// What the program knows when its main window is made.
struct StartUp {
    std::string applicationDirectory; ///< the program file's directory
    char separator = '/';
    std::string startDirectory;       ///< the working directory the program was started in
    std::vector<std::string> arguments;
    CpuIdentity cpu;
};

/// The side windows, made after the main window and handed to it.
struct SideWindows {
    Treader* reader = nullptr;
    TForm3* about = nullptr;
    TForm4* cpuInfo = nullptr;
    TForm5* tips = nullptr;
    TForm6* midiPlayer = nullptr;
    TSpace* space = nullptr;
};

/// The fields of a game record, in their order in the table.
enum class Field { Gamemedium, Gamename, Mediumname, Romtype, Memory, Videomemory, MSXtype, SCC, FMPAC, Imagename, Track };

/// The main window.
class TForm1 {
public:
    static constexpr int Level1Height = 423;
    static constexpr int Level2Height = 516;
    static constexpr int Level3Height = 637;

    /// Makes the window with its controls in their design state; nothing is read yet.
    TForm1(Seams seams, const StartUp& startUp);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1();

    /// The start-up sequence. A failing step is shown in the error box and the sequence goes on
    /// with the next step; steps that depend on a failed one are skipped without a second message.
    void FormCreate();
    /// Hands over the side windows once they exist.
    void attach(SideWindows windows);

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

    // --- file browser, view levels, picture sequence (media/browser.cpp)
    void FileListBox1Change();
    void FilterComboBox1Change();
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

    // --- game table and lookup (brain/)
    void searchgame();
    void checkforinput();
    void notfound();
    void found();
    void Button2Click();
    void Button7Click();
    void Button8Click();
    void gamepicDblClick();
    void addsoundClick();
    /// Opens the game table in the application directory's MSXDATA folder.
    void openTable();
    void closeTable();
    /// The number of records in the game table.
    int recordCount() const;

    // --- settings file (settings/settings_file.cpp)
    void Save1Click();
    void SaveClose1Click();
    void LoadknopClick();

    // --- music (music/songs.cpp)
    void Playsong();
    void nextrandomClick();
    void nextsong();
    void previoussong();
    void stopmusicClick();
    void MediaPlayer1Notify();
    void checkmusicbtnClick();
    void playerClick();

    // --- side windows and links (windows/links.cpp)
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

    // --- the window and its controls
    Window window{"Form1", "FERN MSX Frontend v.2.0G"};

    // file browser
    DriveList DriveComboBox1{"DriveComboBox1"};
    DirectoryList DirectoryListBox1;
    FileList FileListBox1;
    Combo FilterComboBox1{"FilterComboBox1", {"MSX-Roms", "MSX-Disks"}};
    Edit editname{"editname", "*.rom"};

    // "I/O control"
    Combo slota{"slota", mapperTypes()};
    Label slotatext{"slotatext", "None"};
    Button Clear1{"Clear1", "->"};
    Combo slotb{"slotb", mapperTypes()};
    Label slotbtext{"slotbtext", "None"};
    Button Clear2{"Clear2", "->"};
    Label diskatext{"diskatext", "drivea.dsk"};
    Button Button1{"Button1", "->"};
    Label diskbtext{"diskbtext", "driveb.dsk"};
    Button Button3{"Button3", "->"};
    Button BitBtn1{"BitBtn1", ""};
    Button BitBtn2{"BitBtn2", ""};

    // "Selected MSX Configuration"
    Picture cpupic{"cpupic"};
    Picture fmpic{"fmpic"};
    Picture gamepic{"gamepic"};
    Picture sccpic{"sccpic"};

    // " Brain"
    Picture Image2{"Image2"};
    Label brain{"brain", "Sleeping"};
    ProgressBar ProgressBar1{"ProgressBar1"};
    Button Button5{"Button5", "music"};
    Button Button6{"Button6", "cover"};
    Button Button7{"Button7", "name"};
    Label databaseline{"databaseline", "-"};
    Edit Edit1{"Edit1"};
    Button Button8{"Button8", "ok"};
    Label known{"known", "0"};
    Label rectot{"rectot", "0"};
    Button Button2{"Button2", "delete"};

    // "Chipset"
    Combo computer{"computer", {"MSX1", "MSX2", "MSX2+"}};
    Combo freq{"freq", {"50Hz", "60Hz"}};
    Combo Sram{"Sram", {"128Kb Ram", "256Kb Ram", "512Kb Ram"}};
    Combo Svram{"Svram", {"128Kb Vram", "256Kb Vram"}};
    Combo resolutie{"resolutie", {"320x200", "320x240", "640x480", "256x212"}};

    // "Sound"
    Combo sccselect{"sccselect", {"SCC OFF", "SCC ON"}};
    Combo FMPACselect{"FMPACselect",
                      {"FM-PAC OFF", "FM-PAC OPL2 (Adlib)", "FM-PAC MPU401 (MIDI)", "FM-PAC MPU401 & OPL2"}};
    TrackBar volbar{"volbar", 0, 15, 15};
    Label Label12{"Label12", "15"};
    TrackBar sqbar{"sqbar", 1, 5, 5};
    Label Label13{"Label13", "5"};

    // "Z80 CPU Overclocking"
    TrackBar TrackBar1{"TrackBar1", 1, 500, 100};
    SpinButton SpinButton1{"SpinButton1"};
    Label speedlabel{"speedlabel", "100"};

    // "PC Hardware"
    Combo scrd{"scrd",
               {"No sound", "Int. Speaker", "Adlib", "Sound Blaster", "Gravis Ultra", "SB AWE32", "Autodetect"}};
    Combo sadapter{"sadapter", {"Vesa", "S3 Chipset", "Autodetect"}};

    // "Advanced"
    Combo spritegroup{"spritegroup", {"Show all", "Limit to 4/8"}};
    Combo vgabox{"vgabox", {"NO", "VGA"}};
    Combo vdpgroup{"vdpgroup", {"NO", "Horizontal", "Vertical", "Fully"}};
    Combo syncbox{"syncbox", {"NO", "All"}};
    Button toon2{"toon2", "V"};

    // right-hand column
    Button startknop{"startknop", "&MSX!"};
    Button endknop{"endknop", "&Quit"};
    Button nextrandom{"nextrandom", "&Next"};
    Button stopmusic{"stopmusic", "&Stop"};
    Button Loadknop{"Loadknop", "&Load"};
    Button Saveknop{"Saveknop", "S&ave"};
    Button toon{"toon", "V"};
    Picture Image1{"Image1"};

    // command rows
    Label emuname{"emuname", "fMXS-DOS.EXE"};
    Edit editline{"editline"};
    Label Label6{"Label6", "Last command:"};
    Edit start{"start", "None"};

    // music panel
    Button checkmusicbtn{"checkmusicbtn", "Check music files"};
    Label Label24{"Label24", "normal"};
    Label soundstatus{"soundstatus", "normal"};
    Label Label5{"Label5", "Path:"};
    /// Holds the application directory (a hidden label).
    Label default_{"default", ""};

    // record panel
    Edit EditGamename{"EditGamename"};
    Edit EditMediumname{"EditMediumname"};
    Edit Editimage{"Editimage"};
    Combo EditGamemedium{"EditGamemedium", {"Rom", "Disk"}, true};
    Combo EditRomtype{"EditRomtype", mapperTypes(), true};
    Combo EditMSXtype{"EditMSXtype", {"MSX1", "MSX2", "MSX2+"}, true};
    Combo EditSCC{"EditSCC", {"Yes", "No"}, true};
    Combo EditFMPAC{"EditFMPAC", {"FM-PAC OFF", "FM-PAC OPL2 (Adlib)", "FM-PAC MPU401 (MIDI)", "FM-PAC MPU401 & OPL2"},
                    true};
    Combo Editmemory{"Editmemory", {"128", "256", "512"}, true};
    Combo Editvideomemory{"Editvideomemory", {"128", "256"}, true};
    Edit Edittrack{"Edittrack"};

    /// The cover dialog.
    OpenFileRequest OpenDialog1{"Select image from game", "BMP", "*.bmp", "bmp", ""};

    // menu bar
    MenuItem Load1{"Load1", "&Load"};
    MenuItem SaveClose1{"SaveClose1", "&Save&&Quit"};
    MenuItem Close1{"Close1", "&Quit"};
    MenuItem Game1{"Game1", "&Game"};
    MenuItem Refresh1{"Refresh1", "&Refresh"};
    MenuItem Show1{"Show1", "&Show"};
    MenuItem Prompt1{"Prompt1", "&Prompt"};
    MenuItem Execute1{"Execute1", "&MSX!"};
    MenuItem Loadsettings1{"Loadsettings1", "&Load settings"};
    MenuItem Save1{"Save1", "&Save settings"};
    MenuItem FERNCFG1{"FERNCFG1", "Open FERN.CFG"};
    MenuItem player{"player", "&Midi Player"};
    MenuItem addsound{"addsound", "&Link playing music to game"};
    MenuItem addimage{"addimage", "&Select image for game"};
    MenuItem fMSX1{"fMSX1", "&fMSX"};
    MenuItem BrMSX1{"BrMSX1", "BrMSX"};
    MenuItem DownloadROMPAK1{"DownloadROMPAK1", "&Download ROMPAK"};
    MenuItem Downloademulator1{"Downloademulator1", "D&ownload emulator"};
    MenuItem Downloadgames1{"Downloadgames1", "&Download games"};
    MenuItem ContactUS1{"ContactUS1", "&Contact FERN"};
    MenuItem ContactFERN1{"ContactFERN1", "&Contact Kelp"};
    MenuItem FERNonline1{"FERNonline1", "&Kelp online"};
    MenuItem Lookforupdate1{"Lookforupdate1", "&Look for update"};
    MenuItem GotoMSXDatabase1{"GotoMSXDatabase1", "&MSX Gamehall"};
    MenuItem fmsxhelp{"fmsxhelp", "&fMSX Manual"};
    MenuItem Konamicombos1{"Konamicombos1", "&Konami combo's"};
    MenuItem Info1{"Info1", "&Info"};
    MenuItem Showtips1{"Showtips1", "&Show tips"};
    MenuItem association{"association", "&CPU info"};
    MenuItem About1{"About1", "&About"};

    /// The six cartridge mapper types, trailing blanks included.
    static std::vector<std::string> mapperTypes();

private:
    void wireHandlers();
    /// Shows `lines` in the tips window while tips are on.
    void showTip(std::vector<std::string> lines);
    /// Writes `value` into the current game record while it belongs to the selected medium.
    void writeBack(Field field, const std::string& value);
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

    Seams m;
    AppPaths m_paths;
    std::vector<std::string> m_arguments;
    std::string m_startDirectory;
    CpuIdentity m_cpu;
    SideWindows m_windows;
    std::mt19937 m_random;
    /// The last directory shown under each volume, so choosing a volume returns there.
    std::map<std::string, std::string> m_lastDirectory;
    /// Whether the game table could be opened at start-up.
    bool m_tableOpen = false;
};

} // namespace fern

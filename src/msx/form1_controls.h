#pragma once

// The main window's controls in their design state. TForm1 inherits them, so its own class reads
// as state and handlers while every control keeps its name.

#include "controls/controls.h"
#include "media/file_browser.h"
#include "platform/dialogs.h"

#include <string>
#include <vector>

namespace fern {

class FileSystem;

struct Form1Controls {
    /// The file lists read `files`; the directory and file lists start in `startDirectory`.
    Form1Controls(FileSystem& files, char separator, const std::string& startDirectory);
    Form1Controls(const Form1Controls&) = delete;
    Form1Controls& operator=(const Form1Controls&) = delete;

    /// The six cartridge mapper types, trailing blanks included.
    static std::vector<std::string> mapperTypes();
    /// The four FM-PAC modes, as the option list and the record's field both offer them.
    static std::vector<std::string> fmPacModes();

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
    /// What the software database knows of the cartridge in slot 1, where the name row has room.
    Label softwareLine{"softwareLine", ""};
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
    Combo FMPACselect{"FMPACselect", fmPacModes()};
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
    Combo EditFMPAC{"EditFMPAC", fmPacModes(), true};
    Combo Editmemory{"Editmemory", {"128", "256", "512"}, true};
    Combo Editvideomemory{"Editvideomemory", {"128", "256"}, true};
    Edit Edittrack{"Edittrack"};
    Navigator DBNavigator{"DBNavigator"};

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
    MenuItem useDetectedType{"useDetectedType", "Use detected cartridge type"};
    MenuItem autoDetectType{"autoDetectType", "Detect cartridge type automatically"};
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

};

} // namespace fern

#pragma once

// The main window's controls in their design state, in the groups of the slices that use them.
// TForm1 inherits them all, so its own class reads as state and handlers while every control
// keeps its name.

#include "brain/brain_controls.h"
#include "controls/controls.h"
#include "media/media_controls.h"
#include "options/option_controls.h"
#include "msx/running_game.h"
#include "music/song_library.h"

#include <string>
#include <vector>

namespace fern {

class FileSystem;

/// The window itself, its pictures, buttons and command rows.
struct WindowControls : ControlGroup {
    Window window{*this, "Form1", "FERN MSX Frontend v.2.0G"};

    // "Selected MSX Configuration"
    /// The chosen machine's picture.
    Picture cpupic{*this, "cpupic"};
    /// Shown while an FM-PAC mode is chosen.
    Picture fmpic{*this, "fmpic"};
    /// Shown while the SCC is on.
    Picture sccpic{*this, "sccpic"};

    // "Advanced"
    /// Shows or hides the record panel (the third view level).
    Button toon2{*this, "toon2", "V"};

    // right-hand column
    /// Starts the emulator.
    Button startknop{*this, "startknop", "&MSX!"};
    /// Closes the game table and ends the program.
    Button endknop{*this, "endknop", "&Quit"};
    /// Plays a random song.
    Button nextrandom{*this, "nextrandom", "&Next"};
    /// Stops the music.
    Button stopmusic{*this, "stopmusic", "&Stop"};
    /// Loads the settings file.
    Button Loadknop{*this, "Loadknop", "&Load"};
    /// Saves the settings file.
    Button Saveknop{*this, "Saveknop", "S&ave"};
    /// Shows or hides the advanced rows (the second view level).
    Button toon{*this, "toon", "V"};
    /// The picture behind the right-hand column.
    Picture Image1{*this, "Image1"};

    // command rows
    /// The emulator's name.
    Label emuname{*this, "emuname", "fMXS-DOS.EXE"};
    /// The command line.
    Edit editline{*this, "editline"};
    Label Label6{*this, "Label6", "Last command:"};
    /// The last command that started the emulator.
    Edit start{*this, "start", "None"};

    /// "Path:", beside the application directory (hidden).
    Label Label5{*this, "Label5", "Path:"};
    /// Holds the application directory (a hidden label).
    Label default_{*this, "default", ""};
};

/// The menu bar's items.
struct MenuControls : ControlGroup {
    // File
    MenuItem Load1{*this, "Load1", "&Load"};
    MenuItem SaveClose1{*this, "SaveClose1", "&Save&&Quit"};
    MenuItem Close1{*this, "Close1", "&Quit"};
    /// Opens the space game (hidden).
    MenuItem Game1{*this, "Game1", "&Game"};
    // Command
    /// Reads the folder and file lists again.
    MenuItem Refresh1{*this, "Refresh1", "&Refresh"};
    /// Shows or hides the advanced rows.
    MenuItem Show1{*this, "Show1", "&Show"};
    /// Opens a terminal in the listed folder.
    MenuItem Prompt1{*this, "Prompt1", "&Prompt"};
    /// Starts the emulator.
    MenuItem Execute1{*this, "Execute1", "&MSX!"};
    // Settings
    MenuItem Loadsettings1{*this, "Loadsettings1", "&Load settings"};
    MenuItem Save1{*this, "Save1", "&Save settings"};
    /// Shows the option file in the text viewer.
    MenuItem FERNCFG1{*this, "FERNCFG1", "Open FERN.CFG"};
    // Options
    /// Shows the MIDI player window.
    MenuItem player{*this, "player", "&Midi Player"};
    /// Links the playing song to the game.
    MenuItem addsound{*this, "addsound", "&Link playing music to game"};
    /// Chooses the game's cover picture.
    MenuItem addimage{*this, "addimage", "&Select image for game"};
    MenuItem useDetectedType{*this, "useDetectedType", "Use detected cartridge type"};
    MenuItem autoDetectType{*this, "autoDetectType", "Detect cartridge type automatically"};
    // Emulator
    /// Chooses fMSX as the emulator.
    MenuItem fMSX1{*this, "fMSX1", "&fMSX"};
    /// Chooses BrMSX as the emulator (disabled).
    MenuItem BrMSX1{*this, "BrMSX1", "BrMSX"};
    // Games
    /// Shows the game library.
    MenuItem Library1{*this, "Library1", "&Library"};
    // Download
    MenuItem DownloadROMPAK1{*this, "DownloadROMPAK1", "&Download ROMPAK"};
    MenuItem Downloademulator1{*this, "Downloademulator1", "D&ownload emulator"};
    MenuItem Downloadgames1{*this, "Downloadgames1", "&Download games"};
    // Online
    /// Writes a mail to the launcher's author.
    MenuItem ContactUS1{*this, "ContactUS1", "&Contact FERN"};
    /// Writes a mail to the launcher's group.
    MenuItem ContactFERN1{*this, "ContactFERN1", "&Contact Kelp"};
    /// Opens the MSX community's home page.
    MenuItem FERNonline1{*this, "FERNonline1", "&Kelp online"};
    MenuItem Lookforupdate1{*this, "Lookforupdate1", "&Look for update"};
    /// Opens the MSX software database's pages.
    MenuItem GotoMSXDatabase1{*this, "GotoMSXDatabase1", "&MSX Gamehall"};
    // Help
    /// Shows the emulator manual.
    MenuItem fmsxhelp{*this, "fmsxhelp", "&fMSX Manual"};
    /// Shows the Konami cartridge combinations.
    MenuItem Konamicombos1{*this, "Konamicombos1", "&Konami combo's"};
    /// Shows About.txt.
    MenuItem Info1{*this, "Info1", "&Info"};
    MenuItem Showtips1{*this, "Showtips1", "&Show tips"};
    /// Shows the CPU information window.
    MenuItem association{*this, "association", "&CPU info"};
    MenuItem About1{*this, "About1", "&About"};
};

struct Form1Controls : BrowserControls,
                       IoControls,
                       OptionControls,
                       BrainBoxControls,
                       RecordPanelControls,
                       MusicPanelControls,
                       WindowControls,
                       MenuControls,
                       RunningControls {
    /// The file lists read `files`; the directory and file lists start in `startDirectory`.
    Form1Controls(const FileSystem& files, const std::string& startDirectory) : BrowserControls(files, startDirectory) {}
    Form1Controls(const Form1Controls&) = delete;
    Form1Controls& operator=(const Form1Controls&) = delete;

    /// Every control of the window, group by group.
    std::vector<Control*> controls() const;
};

} // namespace fern

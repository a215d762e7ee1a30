#pragma once

// The main window: its controls, its state and every handler of it. The handlers are defined in
// the files of msx/; the work of a self-contained slice lives in the class that the form owns for
// it (the song library, the media places, the Brain, the cartridge identity, the browser chain,
// the settings file), and its handler is a call into it.

#include "brain/brain.h"
#include "brain/cartridge_identity.h"
#include "core/paths.h"
#include "core/picture_files.h"
#include "media/browser_chain.h"
#include "media/drops.h"
#include "media/media_places.h"
#include "msx/form1_controls.h"
#include "msx/running_game.h"
#include "msx/start_up.h"
#include "music/song_library.h"
#include "platform/picture_loader.h"
#include "platform/play_recorder.h"
#include "platform/process_launcher.h"
#include "settings/settings_file.h"

#include <initializer_list>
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
class GameLibrary;

/// The side windows that the main window shows; they live as long as it does.
struct SideForms {
    Treader& reader;
    TForm3& about;
    TForm4& cpuInfo;
    TForm5& tips;
    TForm6& midiPlayer;
    TSpace& space;
    GameLibrary& library;
};

/// The main window.
class TForm1 final : public Form1Controls, private BrainHost {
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

    /// The slices of the window.
    SongLibrary& songs() { return m_songs; }
    const SongLibrary& songs() const { return m_songs; }
    MediaPlaces& media() { return m_media; }
    const MediaPlaces& media() const { return m_media; }
    Brain& knowledgeBase() { return m_brain; }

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
    void linecreate() override;
    /// The line linecreate shows for the present media and options, once their masks are tidied.
    std::string commandLine() const;
    /// After an error ended an event's handlers: builds the line again when the controls changed
    /// since the last build, so the line shows what they show; a line the player typed, with the
    /// controls as they were, stays. Never fails.
    void lineAfterFailure() noexcept;

    // --- launch (msx/launch.cpp)
    void startknopClick();
    void opslaan();
    void fMSX1Click();
    void BrMSX1Click();
    void Prompt1Click();
    void Refresh1Click();
    /// The command that starts the emulator with the option file, as "Last command:" shows it.
    std::string launchCommand() const;
    /// Writes the launch file beside the emulator for the line commandLine() makes: an option
    /// line the player typed differs from it, and the bridge then reads the option file alone.
    /// A file that cannot be written keeps no game from starting.
    /// `afresh`: the game's resume state is not loaded.
    void writeLaunchFile(bool afresh = false);
    /// The launch of startknopClick; `afresh`: without the game's resume state.
    void launch(bool afresh);

    // --- view levels and the picture sequence (msx/view_levels.cpp)
    void toonClick();
    void toon2Click();
    void Show1Click();
    void gamepicClick();
    void cpupicClick();
    void fmpicClick();
    void sccpicClick();

    // --- file browser, slots and drives, dropped files (msx/media_handlers.cpp)
    void FileListBox1Change();
    void FilterComboBox1Change();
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
    /// The same for a disk in drive A, which is not identified; the Brain box's line says what the
    /// disk will run on when the chosen machine has no drive (setDiskAdvice).
    void placeDisk(const std::string& path, const std::string& name);
    /// Asks what a disk game runs on, for the machine type ("MSX1", "MSX2", "MSX2+") and frequency
    /// the options give; `told` hears, on the window's thread and perhaps later, a line for the
    /// Brain box, empty when the chosen machine has a drive.
    using DiskAdvice = std::function<void(const std::string& type, int frequency,
                                          std::function<void(const std::string& line)> told)>;
    void setDiskAdvice(DiskAdvice advice) { m_diskAdvice = std::move(advice); }
    /// What Emulator > Machines… opens: the Machines window, which the composition root makes.
    void setMachinesWindow(std::function<void()> open) { m_openMachines = std::move(open); }
    /// Whether `path` (the file system's bytes) would be taken when dropped on `target`: a
    /// regular file, *.rom on a slot, *.dsk on a drive, either on the rest of the window.
    bool acceptsDrop(DropTarget target, const std::string& path) const;
    /// Puts the dropped file where the file list would (label, path, command line, and the game
    /// lookup for slot 1 and drive A) without moving the file list; on the window at large a
    /// cartridge goes to slot 1 and a disk to drive A, as the program's argument would. Does
    /// nothing for a file that `acceptsDrop` refuses.
    void dropFile(DropTarget target, const std::string& path);

    // --- game table, lookup and learning (msx/brain_handlers.cpp)
    void searchgame();
    void checkforinput();
    void notfound();
    void found();
    void Button2Click();
    void undoDeleteClick();
    void Button7Click();
    void Button8Click();
    void gamepicDblClick();
    void addsoundClick();
    /// A button of the record panel's navigator bar.
    void DBNavigatorClick(Navigator::Key key);
    /// Selects the detected mapper type in slota as the player's own choice would.
    void useDetectedTypeClick();
    /// Switches the automatic selection of the detected mapper type and remembers it.
    void autoDetectTypeClick();
    /// Switches whether an unknown game's lookup asks to add it, and remembers it.
    void askToAddClick();

    // --- the running game (msx/running_handlers.cpp)
    void stopGameClick();
    void pauseGameClick();
    void resetGameClick();
    /// After the cover step's own check of the record, the running game's screen becomes the
    /// selected game's cover: a new bitmap in images/, named in the record and shown.
    void takeCoverClick();
    void saveStateClick();
    /// Loads the state of the submenu's item `index`.
    void loadStateClick(std::size_t index);
    /// Ends the running game without saving where it was and launches it again without its state.
    void startAfreshClick();
    /// The next (`step` 1) or previous (-1) disk of drive A's set goes into drive A, and into the
    /// running game's drive.
    void changeDiskClick(int step);
    /// Switches whether a stopped game resumes where it was left, and remembers it.
    void resumeGamesClick();
    /// A program that the launch started has ended.
    void emulatorEnded(const Ended& ended);
    /// The games launched last, newest first: the "&Games" menu lists the first ten.
    void showRecentGames(std::vector<RecentGame> games);
    /// Picks the `index`th game of the "&Games" menu's list as the library does.
    void recentGameClick(std::size_t index);

    // --- settings file (msx/settings_handlers.cpp)
    void Save1Click();
    void SaveClose1Click();
    void LoadknopClick();

    // --- music (msx/music_handlers.cpp)
    void Playsong();
    void nextrandomClick();
    void nextsong();
    void previoussong();
    void stopmusicClick();
    void MediaPlayer1Notify();
    void checkmusicbtnClick();
    void playerClick();

    // --- side windows (msx/help_menu.cpp) and links (msx/links_menu.cpp)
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

    // --- the game library (msx/media_handlers.cpp)
    void Library1Click();
    /// Puts a game of the library where a file dropped on slot 1 or drive A goes (a cartridge to
    /// slot 1, a disk to drive A, the lookup and the line) and, when `start`, starts it as "&MSX!"
    /// does. A file that has gone since the scan is told as one that cannot be opened.
    void playFromLibrary(const std::string& path, bool cartridge, bool start);

    // --- state of the main window, in the order of declaration; the media's, the songs' and the
    // record's state live with their slices
    std::string CpuVendorLine;
    std::string CpuTypeLine;
    std::string TapeFile;
    std::string StartParamExt;
    int ShowTips = 0;
    int PictureSequence = 0;
    // beside the window
    std::string EmulatorExe = "fmsx-dos.exe";
    int PanelLevel = 1;

private:
    void wireHandlers();
    void renamingShown(bool shown) override;
    void machineApplied() override;
    /// Shows `lines` in the tips window while tips are on.
    void showTip(std::vector<std::string> lines);
    /// The steps every option handler shares, from the option's row and in this order: its tip,
    /// the machine picture, the game record's check and the write-back of its field, a chip
    /// picture's visibility, `own` (what the handler does besides), the rebuilt command line. A
    /// failing step ends the handler.
    void optionChanged(const Control& option, const Handler& own = {});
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
    /// Runs the chain after the file list changed: the name box, then the selection rule.
    void fileListChanged();
    /// Saves the running game's screen `picture` (PNG) as the cover of `medium`.
    void saveCover(const std::string& medium, const std::string& picture);
    /// The name in the images folder of the picture file `chosen` as a cover: a bitmap of that
    /// folder whose name fits the record as it is, any other picture (PNG and JPEG too) as a
    /// bitmap stored there. Fails when it is no picture or too large.
    std::string coverInImages(const std::string& chosen);
    /// The name in the images folder under which `bitmap` is kept: a file there with the same
    /// bytes, else a new file named after `nameFrom` that overwrites no other.
    std::string storeCover(const std::string& bitmap, std::string_view nameFrom);

    Seams m_seams;
    SideForms m_sides;
    AppPaths m_paths;
    PictureFiles m_pictureFiles{m_paths, m_seams.files, m_seams.pictures};
    /// The drive list's places: the volumes, the application directory's games folder and the
    /// folder of a game named as the program's argument.
    std::vector<std::string> browsingPlaces() const;

    std::vector<std::string> m_arguments;
    std::string m_startDirectory;
    CpuIdentity m_cpu;
    SongLibrary m_songs;
    MediaPlaces m_media;
    CartridgeIdentity m_identity;
    Brain m_brain;
    BrowserChain m_browser;
    SettingsFile m_settings;
    RunningGame m_running;
    std::vector<RecentGame> m_recentGames;
    /// The line linecreate showed last.
    std::string m_builtLine;
    DiskAdvice m_diskAdvice;
    /// Counts the questions asked of m_diskAdvice: only the last one's answer is shown.
    unsigned m_diskQuestions = 0;
    std::function<void()> m_openMachines;
    /// Says in the Brain box what a disk just put in a drive will run on.
    void adviseDisk();
};

} // namespace fern

#pragma once

// The game that this window started, while it runs: which emulator process it is, whether its
// control socket is there, and the commands the player sends it (stop, pause, reset, its screen
// as a picture, a disk changed in a drive). Every answer arrives later through the event loop.

#include "controls/controls.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class FileSystem;
class MediaPlaces;
class ProcessLauncher;
class RunningEmulator;

/// The "Running game" menu and the status line.
struct RunningControls : ControlGroup {
    /// Ends the running game.
    MenuItem stopGame{*this, "stopGame", "&Stop the game"};
    /// Pauses the running game; checked while it is paused.
    MenuItem pauseGame{*this, "pauseGame", "&Pause"};
    MenuItem resetGame{*this, "resetGame", "&Reset"};
    /// Takes the selected game's cover from the running game's screen.
    MenuItem takeCover{*this, "takeCover", "&Take the cover from the screen"};
    MenuItem saveState{*this, "saveState", "Sa&ve state"};
    /// The submenu of the running game's states, newest first.
    MenuItem loadState{*this, "loadState", "&Load state"};
    /// The submenu's items: the first `states` hold a state's date and time, the rest are hidden.
    std::array<MenuItem, 10> loadStates{{{*this, "loadState1", ""}, {*this, "loadState2", ""},
                                         {*this, "loadState3", ""}, {*this, "loadState4", ""},
                                         {*this, "loadState5", ""}, {*this, "loadState6", ""},
                                         {*this, "loadState7", ""}, {*this, "loadState8", ""},
                                         {*this, "loadState9", ""}, {*this, "loadState10", ""}}};
    /// Starts the running game again without its resume state.
    MenuItem startAfresh{*this, "startAfresh", "Start &afresh"};
    MenuItem nextDisk{*this, "nextDisk", "Ne&xt disk"};
    MenuItem previousDisk{*this, "previousDisk", "Previous dis&k"};
    /// In the Options menu: a stopped game comes back where it was left.
    MenuItem resumeGames{*this, "resumeGames", "&Resume games where they were left"};
    /// What runs: "Running: Zanac.rom", "Paused"; empty while nothing runs.
    Label runningLine{*this, "runningLine", ""};
    /// Looks for a new run's control socket and watches a stop's time limit.
    Timer runningWatch{*this, "runningWatch", 100, false};
};

/// A file name for a cover of `mediumname` in the images folder: made from the name without its
/// extension, only ASCII letters, digits, '-' and '_' (no blank or shell character), at most 20
/// characters with ".bmp", and the first such name that `taken` does not refuse (a number is
/// added), so no other picture is ever overwritten.
std::string coverPictureName(std::string_view mediumname, const std::function<bool(const std::string&)>& taken);

/// The launcher's switch (settings/switches_file.h) that remembers resumeGames.
inline constexpr const char* ResumeGamesSwitch = "ResumeGames";

/// The status line's words for why a game did not resume from its state of another option line
/// `before`: "the machine changed" when the machine differs, else "the options changed".
std::string notResumedBecause(std::string_view before, std::string_view now);

/// The disk of the set of `diskPath` that comes `step` (1 or -1) after it among `folderFiles`:
/// the nearest number beyond, so a set with a missing number still goes on; nothing at an end.
std::optional<std::string> neighbourDisk(const std::string& diskPath, const std::vector<std::string>& folderFiles,
                                         int step);

struct LaunchFacts;

class RunningGame {
public:
    /// How long a new run's control socket is looked for, and how long a stopped game may take
    /// to end before its process is ended, in ticks of `runningWatch`.
    static constexpr int SocketSearchTicks = 200;
    static constexpr int StopTicks = 20;
    /// How long a launch waits for the state folder to say whether the game resumes; a folder
    /// slower than that (a hung network mount) lets the game start afresh.
    static constexpr std::chrono::milliseconds ResumeReadLimit{250};

    /// `bridgeLog`: the log in which the bridge says, before the emulator starts, which of the
    /// player's choices the launch leaves out; the status line shows them once the game answers.
    RunningGame(RunningEmulator& emulator, ProcessLauncher& launcher, RunningControls& controls,
                const MediaPlaces& media, const FileSystem& files, std::string bridgeLog);

    /// Before a launch with `optionLine`: the resume of the game now selected into `facts` (the
    /// state to load when its line is today's, and the stem to save under), while resumeGames is
    /// checked; `afresh`: the state is not loaded. Remembered for `launched`.
    void prepareLaunch(const std::string& optionLine, bool afresh, LaunchFacts& facts);
    /// The launch started process `pid` with the media as they are now; it becomes the game that
    /// the commands address.
    void launched(int pid);
    /// Process `pid` has ended; the latest launch that still runs, if any, is addressed again.
    void ended(int pid);
    /// The media places may have changed: a new disk in a drive goes into the running game too,
    /// a cartridge change is noted in the status line, and the cover command follows the medium.
    void mediaChanged();

    /// Ends the game; while resumeGames is checked its resume state is saved first.
    void stop();
    /// Ends the game without saving its resume state, for a start afresh.
    void stopWithoutSaving();
    /// Saves a new state of the running game under a name of its own.
    void saveState();
    /// Loads the running game's state shown at `index` of the submenu.
    void loadState(std::size_t index);
    /// The disk of drive A's set that comes `step` after it, for the drive to take; nothing when
    /// drive A holds no disk of a set or the set has none there.
    std::optional<std::string> neighbourOfDriveA(int step) const;
    void switchPause();
    void reset();
    /// Has the running game save its screen; `use` gets the picture file's bytes (PNG) later.
    void takeScreenshot(std::function<void(const std::string& picture)> use);

private:
    struct Run {
        int pid = 0;
        std::string medium;
        std::string driveA, driveB, cartridges;
        /// The name of the cartridge the machine starts with, empty without one.
        std::string cartridge;
        std::optional<std::string> socket;
        int searchTicksLeft = SocketSearchTicks;
        int stopTicksLeft = -1;
        bool paused = false;
        bool cartridgeChanged = false;
        bool noDrive = false;
        /// The player was told that a disk cannot go into it.
        bool noDriveTold = false;
        /// The choices the bridge left out or ignored, as the status line shows them.
        std::vector<std::string> said;
        /// The game's state stem, its resume stem (empty without resume) and the state it was
        /// started from (empty: started afresh).
        std::string stateStem, resumeStem, resumedFrom;
        /// What the status line says of the resume: "Resumed from …", "Not resumed: …".
        std::string resumeNote;
        /// The game's states, newest first, as the submenu shows them.
        std::vector<std::string> states;
        /// Its resume state is being saved before it stops.
        bool savingToStop = false;
    };

    void tick(long long ticks);
    /// Asks the newly reached game whether its machine has a disk drive; without one the status
    /// line names its cartridge, else the disks placed meanwhile go in.
    void askForDrive(Run& run);
    /// The launch that the commands address: the latest one still running.
    Run* current();
    /// The launch of process `pid`, while it runs.
    Run* runOf(int pid);
    /// Sends `command` to the addressed game; `onOk` gets the result text of an Ok answer.
    void send(const std::string& command, std::function<void(Run&, const std::string&)> onOk);
    /// Sends the disk of one drive to the running game when it differs from the one it has.
    void sendDisk(Run& run, const char* drive, std::string& has, const std::string& wanted);
    /// The menu, the status line and the watch follow the addressed game.
    void follow();
    /// The run's states are read again from the folder, on a worker.
    void readStates(const Run& run);
    /// The game file of the current medium: slot 1's or drive A's path; empty without one.
    std::string gamePath() const;
    /// Asks the game that was resumed at its start whether its state loaded.
    void askResumed(Run& run);
    /// Sends `exit` to the run and gives it StopTicks to end.
    void sendExit(Run& run);

    RunningEmulator& m_emulator;
    ProcessLauncher& m_launcher;
    RunningControls& m_controls;
    const MediaPlaces& m_media;
    const FileSystem& m_files;
    std::string m_bridgeLog;
    std::vector<Run> m_runs;
    /// What prepareLaunch found for the launch about to start.
    Run m_prepared;
};

} // namespace fern

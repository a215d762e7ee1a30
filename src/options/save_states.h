#pragma once

// The launcher's save states in openMSX's own savestates folder, told apart from every other
// program's by their names: "fern-" + a key of the game file, then either the time of the save
// in seconds since the epoch ("fern-KEY-1796811894", a state the player saved) or "resume-" + a key of the option line
// and the time (the state the game resumes from). The Tcl scripts that save and load them run in
// openMSX; the launcher sends them through the control socket and the bridge at the start.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

/// What every name of ours begins with; nothing else in the folder is listed or touched.
inline constexpr std::string_view StatePrefix = "fern-";

/// Where openMSX keeps its save states, from the environment openMSX itself reads:
/// $OPENMSX_HOME/savestates, else ~/.openMSX/savestates.
std::string openMsxStateFolder();

/// A stable 16-digit hexadecimal key of `bytes` (FNV-1a, 64 bits): the same bytes give the same
/// key on every machine and in every version.
std::string stableKey(std::string_view bytes);

/// The stem of the states of the game file `gamePath`: "fern-" + its key.
std::string gameStateStem(std::string_view gamePath);

/// The option line `line` with the game's own path `gamePath` left out, so a moved game file still
/// resumes: what must stay the same for a state to be resumed.
std::string resumeLine(std::string_view line, std::string_view gamePath);

/// The stem of the game's resume states for the resume line `line`: gameStem + "-resume-" + key.
std::string resumeStem(std::string_view gameStem, std::string_view line);
/// What every resume state of the game begins with, whatever its line: gameStem + "-resume-".
std::string resumeKind(std::string_view gameStem);
/// The file that keeps the resume line beside the resume states of `stem`: stem + ".line".
std::string resumeLineFile(std::string_view stem);

/// The record beside a game's states ("fern-KEY.game") that names the game file they belong to,
/// so a moved file finds them: by its path's file name, else by the SHA1 of what openMSX loads.
struct GameRecord {
    std::string sha1; ///< lower-case hex; empty when it could not be taken (an older record)
    std::string path;
};
/// The record's bytes: the SHA1, a line end, then the path's bytes (a path may hold line ends).
std::string gameRecordText(const GameRecord& record);
/// The record in `text`; a record of a path alone, as older launchers wrote it, has no SHA1.
GameRecord readGameRecord(std::string_view text);

/// The names (without ".oms") of the states `stem` + "-" + seconds since the epoch among `fileNames`, newest
/// first; any other name is not ours to list.
std::vector<std::string> statesOf(const std::vector<std::string>& fileNames, std::string_view stem);

/// When the state `name` was saved, seconds since the epoch, from its name.
std::optional<std::int64_t> stateTime(std::string_view name);
/// What the folder holds of one game's states (its player's and its resume states).
struct GameStates {
    std::size_t count = 0;
    std::string newest;   ///< the newest state's name, without ".oms"
    bool picture = false; ///< openMSX drew a picture beside the newest
};
/// The states among `fileNames` (a state folder's names), by the stem of the game they belong to;
/// names not ours are left out.
std::map<std::string, GameStates> statesByGame(const std::vector<std::string>& fileNames);

/// A state's time as the menu and the status line say it, "9 Dec 14:05" in local time, from its
/// name; empty for a name without one.
std::string stateTimeText(std::string_view name);

/// The name under which a state that could not be loaded is kept aside: out of the resume states'
/// names, so it is never loaded or replaced again.
std::string keptAsideName(std::string_view name);

/// Tcl for openMSX: saves the machine under stem + "-saving", then renames it (and its picture,
/// when the renderer drew one) to stem + "-" + the time, so a failed save never leaves half a
/// state under a real name; the temporary files of a failed save are removed and the error stays.
/// With `replacing` set, every other file whose name begins with it goes once the new state is
/// complete (the older resume states), but for stem's own line file. Its result is the new name.
std::string saveStateScript(std::string_view stem, std::optional<std::string_view> replacing = std::nullopt);

/// Tcl for openMSX: loads the state `name`; the result is its name.
std::string loadStateScript(std::string_view name);

/// The Tcl variable in which the resume at the start leaves "ok" or "failed: " + openMSX's reason.
inline constexpr std::string_view ResumedVariable = "::fern_resumed";

/// Tcl for openMSX at the start of a resumed game: adds `poolFolder` (when given) to the file
/// pools so a moved game file is found, loads `name` and sets ResumedVariable; a state that does
/// not load is kept aside under keptAsideName.
std::string resumeScript(std::string_view name, std::string_view poolFolder);

/// Tcl for openMSX: saves the resume state of `stem` every `seconds` of real time while the game
/// runs, so a game closed in openMSX's own window resumes too.
std::string autosaveScript(std::string_view stem, std::string_view replacing, int seconds = 60);

} // namespace fern

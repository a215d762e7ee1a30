#pragma once

// Where openMSX looks for machines and system ROMs, as its set-up guide says.

#include <string>
#include <utility>
#include <vector>

namespace fern::machines {

/// openMSX's user folder: $OPENMSX_HOME when set, else ~/.openMSX ($HOME, else the password file's).
std::string openMsxHome();
/// The player's system ROM folder, where "Add system ROMs" copies to: <home>/share/systemroms.
std::string userSystemRoms();
/// The player's system ROM folder as a message names it: "~/" for the home folder.
std::string shownSystemRoms();
/// The machine folders, the system's first, each with whether it is the player's own.
std::vector<std::pair<std::string, bool>> machineFolders();
/// The system ROM folders openMSX searches: the system's and the player's.
std::vector<std::string> systemRomFolders();

} // namespace fern::machines

#pragma once

#include "platform/cpu_id.h"

#include <string>
#include <vector>

namespace fern {

class Dialogs;
class FileSystem;
class GameTable;
class MidiPlayer;
class OldTableImport;
class PictureLoader;
class PlayRecorder;
class ProcessLauncher;
class RunningEmulator;
class ShellOpener;
class SoftwareDatabase;

/// The outside world as the main window sees it.
struct Seams {
    Dialogs& dialogs;
    ProcessLauncher& launcher;
    ShellOpener& shell;
    MidiPlayer& midi;
    PictureLoader& pictures;
    FileSystem& files;
    GameTable& table;
    SoftwareDatabase& software;
    OldTableImport& oldTable;
    RunningEmulator& emulator;
    PlayRecorder& played;
};

/// What the program knows when its main window is made.
struct StartUp {
    std::string applicationDirectory; ///< the program file's directory
    std::string startDirectory;       ///< the working directory the program was started in
    std::vector<std::string> arguments;
    CpuIdentity cpu;
};

} // namespace fern

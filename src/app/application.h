#pragma once

#include <functional>
#include <string>

class QMainWindow;

namespace fern {

class Dialogs;
class MidiPlayer;
class TForm1;
class Treader;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TSpace;

/// The seven forms of the program, in the order in which they are created.
struct Forms {
    TForm1& main;
    Treader& reader;
    TForm3& about;
    TForm4& cpuInfo;
    TForm5& tips;
    TForm6& midiPlayer;
    TSpace& space;
};

/// Hooks for running the whole program inside a test.
struct AppOptions {
    /// Replaces the message boxes (a test answers them itself).
    Dialogs* dialogs = nullptr;
    /// Replaces the song player (a test plays nothing aloud).
    MidiPlayer* midi = nullptr;
    /// Replaces the folder of the program file as the application directory.
    std::string applicationDirectory;
    /// Replaces openMSX's software database file.
    std::string softwareDatabase;
    /// Replaces the program that reads an old Paradox table (the one beside the program file).
    std::string paradoxReader;
    /// Runs once the application object exists, before any form is made.
    std::function<void()> onApplication;
    /// Runs once the event loop has started with the main window shown.
    std::function<void(Forms&, QMainWindow&)> onShown;
};

/// The application title: it titles the message boxes and the task bar entry.
inline constexpr const char* ApplicationTitle = "FERN Frontend 2.0G";

/// The program: makes the seven windows, runs their creation steps in order (the main window's
/// start-up first), shows the main window and runs the event loop until it closes. The program's
/// arguments are taken before Qt removes its own options from `argv`. Returns the exit code.
int runApplication(int& argc, char** argv, const AppOptions& options = {});

} // namespace fern

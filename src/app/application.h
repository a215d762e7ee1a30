#pragma once

#include <functional>
#include <string>

class QMainWindow;

namespace fern {

class Dialogs;
class TForm1;

/// Hooks for running the whole program inside a test.
struct AppOptions {
    /// Replaces the message boxes (a test answers them itself).
    Dialogs* dialogs = nullptr;
    /// Replaces the folder of the program file as the application directory.
    std::string applicationDirectory;
    /// Runs once the event loop has started with the main window shown.
    std::function<void(TForm1&, QMainWindow&)> onShown;
};

/// The application title: it titles the message boxes and the task bar entry.
inline constexpr const char* ApplicationTitle = "FERN Frontend 2.0G";

/// The program: makes the seven windows, runs the main window's start-up, shows it and runs the
/// event loop until the main window closes. Returns the exit code.
int runApplication(int& argc, char** argv, const AppOptions& options = {});

} // namespace fern

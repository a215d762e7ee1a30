// fern-bridge: stands in the emulator folder for the DOS emulator the launcher starts.
//   fern-bridge @OPTIONFILE            starts openMSX with the option file's game and settings
//   fern-bridge --dry-run @OPTIONFILE  prints the openMSX arguments one a line, starts nothing
//   fern-bridge --dos PROGRAM ARGS…    runs a DOS program through DOSBox (the launcher does this)
//   fern-bridge --version              says that this program is ours
// An installed copy keeps the bridge outside the player's data folder and starts it with
// `--folder DIR` first: DIR is the emulator folder of the launcher's application directory, where
// the machine file, the launch file and the log are.
#include "bridge/bridge.h"
#include "bridge/dosbox_backend.h"
#include "bridge/openmsx_arguments.h"
#include "bridge/openmsx_backend.h"
#include "core/text.h"
#include "platform/native/executable_directory.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include <dlfcn.h>

namespace {

// The launcher does not watch the emulator, so a failure needs a window of its own: on a desktop
// that has a display for it, never on Qt's offscreen or minimal platforms (tests, CI).
bool canShowWindow()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0))
        return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// Shows a window through the module beside the bridge (`failure`: the reason a game cannot start;
// else the notes of one that starts, said before it starts so that the window does not hide behind
// the emulator's). Without the module the text is on stderr and in the log all the same.
void showWindow(int argc, char** argv, bool failure, const std::string& text)
{
    const std::string module = fern::executableDirectory() + "fern-bridge-window.so";
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Show = void (*)(int, char**, bool, const char*);
    const auto show = handle ? reinterpret_cast<Show>(::dlsym(handle, "fernBridgeWindow")) : nullptr;
    if (!show) {
        const char* error = ::dlerror();
        std::cerr << "No window can be shown: " << (error ? error : module + " cannot be opened") << "\n";
        return;
    }
    // Qt stays loaded: the process ends soon after. The text holds paths, as bytes.
    show(argc, argv, failure, fern::displayUtf8(text).c_str());
}

// Every way the bridge fails ends here: said on stderr, logged (but for a dry run), shown in a
// window where there is a desktop, and exit status 1.
int failed(const fern::bridge::Bridge& bridge, bool dryRun, int argc, char** argv, const std::string& reason)
{
    std::cerr << reason << "\n";
    if (dryRun)
        return 1;
    bridge.log("Failed: " + reason);
    if (canShowWindow())
        showWindow(argc, argv, true, reason);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments == std::vector<std::string>{"--version"}) {
        std::cout << "fern-bridge " FERN_BRIDGE_VERSION " (FERN's emulator bridge: openMSX and DOSBox)\n";
        return 0;
    }
    std::string folder = fern::executableDirectory();
    if (arguments.size() >= 2 && arguments.front() == "--folder") {
        folder = arguments[1];
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    fern::bridge::Bridge bridge(folder, [&](const std::string& notes) {
        if (canShowWindow())
            showWindow(argc, argv, false, notes);
    });
    const bool dryRun = !arguments.empty() && arguments.front() == "--dry-run";
    try {
        if (arguments.size() >= 2 && arguments.front() == "--dos") {
            fern::bridge::DosBoxBackend dosbox(bridge, arguments[1], {arguments.begin() + 2, arguments.end()});
            return bridge.run(dosbox, false);
        }
        const std::size_t first = dryRun ? 1 : 0;
        if (arguments.size() != first + 1 || arguments[first].size() < 2 || arguments[first].front() != '@')
            throw fern::bridge::Failure("Usage: fern-bridge [--folder DIR] [--dry-run] @OPTIONFILE | "
                                        "[--folder DIR] --dos PROGRAM ARGUMENTS... | --version");
        fern::bridge::OpenMsxBackend openmsx(bridge, arguments[first].substr(1));
        return bridge.run(openmsx, dryRun);
    } catch (const fern::bridge::Failure& failure) {
        return failed(bridge, dryRun, argc, argv, failure.what());
    } catch (const std::exception& error) {
        // Not one of ours: a library's failure still gets the window and the log.
        return failed(bridge, dryRun, argc, argv, std::string("The game cannot start: ") + error.what());
    } catch (...) {
        return failed(bridge, dryRun, argc, argv, "The game cannot start: an unknown failure");
    }
}

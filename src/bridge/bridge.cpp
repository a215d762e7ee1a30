#include "bridge/bridge.h"

#include "bridge/dos_stage.h"
#include "bridge/machines.h"
#include "bridge/openmsx_arguments.h"
#include "bridge/option_line.h"
#include "bridge/processes.h"
#include "platform/native/find_program.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

namespace fern::bridge {

namespace fs = std::filesystem;

namespace {

// A machine file is a few lines.
constexpr std::size_t MachineFileLimit = 64 * 1024;

bool isFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string commandText(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string text = program;
    for (const auto& argument : arguments)
        text += argument.find_first_of(" \"'") == std::string::npos ? " " + argument : " \"" + argument + "\"";
    return text;
}

// openMSX's "Fatal error: …" lines; the rest of what it prints (the ALSA sequencer it cannot open
// on a machine without one, for example) is not the reason.
std::string fatalLines(const std::string& output)
{
    std::istringstream lines(output);
    std::string fatal;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Fatal error:", 0) == 0)
            fatal += line + "\n";
    return fatal.empty() ? output : fatal;
}

std::string hintFor(const std::string& fatal, const std::string& machine)
{
    if (fatal.find("Couldn't find ROM file") != std::string::npos)
        return isCBios(machine) ? "The C-BIOS machines come with Debian's cbios package: sudo apt-get install cbios"
                                : "The machine " + machine +
                                      " needs the system ROMs of the real machine in ~/.openMSX/share/systemroms; "
                                      "or name another machine in emulator/machines.txt.";
    if (fatal.find("machine") != std::string::npos && fatal.find("not found") != std::string::npos)
        return "openMSX has no machine " + machine +
               ": name one of those in /usr/share/openmsx/machines in emulator/machines.txt.";
    return "";
}

// An empty openMSX settings file in the temporary folder, removed with this object.
class ScratchSettings {
public:
    ScratchSettings()
    {
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fern-openmsx-settings-XXXXXX";
        const int file = ::mkstemp(m_path.data());
        if (file < 0)
            throw Failure("Cannot make a scratch settings file for openMSX (" + m_path + "): " + std::strerror(errno));
        const std::string empty = "<!DOCTYPE settings SYSTEM 'settings.dtd'>\n<settings><settings/></settings>\n";
        const bool written = ::write(file, empty.data(), empty.size()) == static_cast<ssize_t>(empty.size());
        ::close(file);
        if (!written) {
            ::unlink(m_path.c_str());
            throw Failure("Cannot write a scratch settings file for openMSX (" + m_path + ")");
        }
    }
    ~ScratchSettings() { ::unlink(m_path.c_str()); }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

Bridge::Bridge(std::string folder) : m_folder(std::move(folder)) {}

void Bridge::log(const std::string& text) const
{
    std::ofstream(logPath(), std::ios::binary) << text << "\n";
}

void Bridge::runOpenMsx(const std::string& optionFile, bool dryRun)
{
    const FileBytes option = readRegularFile(optionFile, OptionFileLimit);
    if (!option.bytes)
        throw Failure("The option file " + optionFile + " cannot be read (" + option.failure +
                      "). The launcher writes it each time it starts a game: start the game from the launcher.");
    const OptionLine line = parseOptionLine(firstLine(*option.bytes), isFile);

    Machines machines;
    const std::string machineFile = m_folder + "machines.txt";
    // No machine file is fine (the C-BIOS machines serve); one that is there must be readable.
    if (std::error_code error; fs::exists(machineFile, error) || error) {
        const FileBytes text = readRegularFile(machineFile, MachineFileLimit);
        if (!text.bytes)
            throw Failure("The machine file " + machineFile + " cannot be read (" + text.failure + ").");
        try {
            machines.read(*text.bytes);
        } catch (const std::runtime_error& error) {
            throw Failure("The machine file " + machineFile + " cannot be used: " + error.what());
        }
    }
    const fs::path disks = fs::path(m_folder).parent_path().parent_path() / "disks";
    const Files files{
        isFile,
        [](const std::string& path) {
            std::error_code error;
            const auto size = fs::file_size(path, error);
            return error ? 0 : size;
        },
        [&disks](const std::string& path) {
            std::error_code error;
            for (const char* name : {"drivea.dsk", "driveb.dsk"})
                if (fs::path(path).lexically_normal() == (disks / name).lexically_normal() ||
                    fs::equivalent(path, disks / name, error))
                    return true;
            return false;
        }};
    const OpenMsxLaunch launch = translate(line, machines, files);

    if (dryRun) {
        for (const auto& note : launch.notes)
            std::cerr << "note: " << note << "\n";
        for (const auto& argument : launch.arguments())
            std::cout << argument << "\n";
        return;
    }
    const auto openmsx = findProgram("openmsx");
    if (!openmsx)
        throw Failure("openMSX, the MSX emulator that runs the games here, is not installed. "
                      "Install it with the free C-BIOS machines: sudo apt-get install openmsx cbios");
    const Finished check = [&] {
        // A check saves openMSX's settings on its way out whatever it is told: it gets a settings
        // file of its own, so the player's stays as it is.
        const ScratchSettings settings;
        std::vector<std::string> arguments{"-setting", settings.path(), "-testconfig"};
        arguments.insert(arguments.end(), launch.configuration.begin(), launch.configuration.end());
        return runCollecting(*openmsx, arguments);
    }();
    if (check.status != 0) {
        const std::string fatal = fatalLines(check.output);
        throw Failure("openMSX refuses to start this game on the machine " + launch.machine + ":\n" + fatal +
                      hintFor(fatal, launch.machine));
    }
    const auto arguments = launch.arguments();
    std::string text = "Starting: " + commandText(*openmsx, arguments);
    for (const auto& note : launch.notes)
        text += "\nNote: " + note;
    log(text);
    std::cerr << text << "\n";
    throw Failure("openMSX (" + *openmsx + ") could not be started: " + replaceProcess(*openmsx, arguments));
}

int Bridge::runDos(const std::string& program, const std::vector<std::string>& arguments)
{
    const auto dosbox = findProgram("dosbox");
    if (!dosbox)
        throw Failure(program + " is a DOS program, and DOSBox, which runs DOS programs here, is not installed. "
                      "Install it with: sudo apt-get install dosbox");
    int status = 0;
    try {
        DosStage stage;
        const auto dosboxArguments = stage.prepare(program, arguments);
        log("Running: " + commandText(*dosbox, dosboxArguments));
        status = runForwardingSignals(*dosbox, dosboxArguments);
    } catch (const Failure&) {
        throw;
    } catch (const std::exception& error) {
        throw Failure(program + " cannot be run through DOSBox: " + error.what());
    }
    return status;
}

} // namespace fern::bridge

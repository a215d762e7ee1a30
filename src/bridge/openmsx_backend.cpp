#include "bridge/openmsx_backend.h"

#include "bridge/launch_file_reader.h"
#include "bridge/machines.h"
#include "bridge/option_line.h"
#include "bridge/processes.h"
#include "library/game_file.h"
#include "machines/machine_tests.h"
#include "machines/openmsx_places.h"
#include "options/switches.h"
#include "options/save_states.h"
#include "platform/native/find_program.h"
#include "platform/regular_file.h"

#include <QCryptographicHash>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fern::bridge {

namespace fs = std::filesystem;

namespace {

// A machine file is a few lines; a launch file is the option line twice over, its paths in hex.
constexpr std::size_t MachineFileLimit = 64 * 1024;
constexpr std::size_t LaunchFileLimit = 4 * OptionFileLimit;

bool isFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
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
                                      " needs the system ROMs of the real machine in " + machines::shownSystemRoms() + "; "
                                      "or choose another machine in the launcher's Emulator > Machines window.";
    if (fatal.find("machine") != std::string::npos && fatal.find("not found") != std::string::npos)
        return "openMSX has no machine " + machine +
               ": name one of those in /usr/share/openmsx/machines in emulator/machines.txt.";
    return "";
}

// A disk game must not wait long for the machines to be asked: tests start within this time.
constexpr auto DriveSearchTime = std::chrono::seconds(3);
constexpr auto DriveTestTime = std::chrono::seconds(2);

// When a drive holds a player's disk and the chosen machine has no drive, takes a machine with a
// drive that can run: of the kept answers first, else asking openMSX about that generation's
// machines with a drive and then those above, all within a few seconds. Returns what it did, for
// the log; nothing when the chosen machine serves. A machine without a drive stays when none can.
std::string takeDriveMachine(const OptionLine& line, Machines& machines, const Files& files, const std::string& folder)
{
    bool diskGame = false;
    for (auto place : {PathValue::Place::DiskA, PathValue::Place::DiskB})
        if (const PathValue* drive = line.at(place); drive && !files.isBlankDefault(drive->path) && files.exists(drive->path))
            diskGame = true;
    if (!diskGame)
        return "";
    const std::string chosenName = machineFor(line, machines);
    const std::vector<machines::MachineFile> all = machines::listMachines(machines::machineFolders());
    const auto chosen = std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.name == chosenName; });
    // A machine openMSX does not list is left to openMSX, which names what is wrong.
    if (chosen == all.end() || !chosen->problem.empty())
        return "";
    machines.knowDrive(chosenName, chosen->hasDrive);
    const auto program = findProgram("openmsx");
    if (chosen->hasDrive || !program)
        return "";
    const std::string answersFile = folder + machines::AnswersFileName;
    const std::string fingerprint = machines::currentFingerprint(*program);
    std::map<std::string, machines::Answer> answers;
    if (auto kept = machines::readAnswers(answersFile, fingerprint))
        answers = std::move(kept->answers);
    auto taken = machines::driveMachineFor(*chosen, all, answers);
    // Generation by generation from the chosen one's, the player's own machines first: the first
    // generation with a machine that can run ends the search.
    const auto searchEnd = std::chrono::steady_clock::now() + DriveSearchTime;
    for (int rank = machines::generationRank(chosen->generation);
         !taken && rank < static_cast<int>(std::size(machines::Generations)); ++rank) {
        for (bool own : {true, false}) {
            std::vector<std::string> names;
            for (const auto& machine : all)
                if (machine.hasDrive && machine.problem.empty() && machine.ownFolder == own &&
                    machines::generationRank(machine.generation) == rank && !answers.count(machine.name))
                    names.push_back(machine.name);
            machines::TestRun run{*program, machines::testsAtOnce(),
                                  DriveTestTime, searchEnd};
            const auto tested = machines::testMachines(names, run);
            if (!tested.empty())
                machines::keepAnswers(answersFile, fingerprint, tested);
            answers.insert(tested.begin(), tested.end());
            if ((taken = machines::driveMachineFor(*chosen, all, answers)))
                break;
        }
    }
    if (!taken)
        return "";
    const auto machine = std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.name == *taken; });
    const std::string type = line.has(switches::Msx1) ? "MSX1" : line.has(switches::Msx2Plus) ? "MSX2+" : "MSX2";
    machines.choose(type, line.value(switches::Frequency) == "60" ? 60 : 50, *taken);
    machines.knowDrive(*taken, true);
    // The status line shows a said line up to its first full stop.
    return "Disk runs on " + *taken + ": " + chosenName + " has no disk drive. " + *taken + " is an " +
           machine->generation + " with a drive that can run here" + (machine->ownFolder ? ", one of your own machines" : "") + ".";
}

// Where the bridge goes on after openMSX's start: in openMSX itself, in the checker beside it, or
// alone, checking first when no checker could be made.
enum class Side { OpenMsx, Checker, Alone };

// Forks the checker as a grandchild, so that openMSX in our place never has a child of ours to
// reap; the middle process ends at once.
Side forkChecker()
{
    const pid_t middle = ::fork();
    if (middle < 0)
        return Side::Alone;
    if (middle == 0) {
        const pid_t checker = ::fork();
        if (checker != 0)
            ::_exit(checker < 0 ? 1 : 0);
        return Side::Checker;
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Side::OpenMsx : Side::Alone;
}

// openMSX refuses a configuration within its first second; a game still running this long after
// a refused check runs despite it.
constexpr int RefusedEndWaitMs = 10000;
// On a busy machine the check gives way to openMSX's own start, which the player waits for.
constexpr int CheckerNiceness = 10;

// An empty openMSX settings file in the temporary folder, removed with this object.
class ScratchSettings {
public:
    ScratchSettings() : m_path(machines::scratchSettings())
    {
        if (m_path.empty())
            throw Failure(std::string("Cannot make a scratch settings file for openMSX: ") + std::strerror(errno));
    }
    ~ScratchSettings() { ::unlink(m_path.c_str()); }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

OpenMsxBackend::OpenMsxBackend(const Bridge& bridge, std::string optionFile)
    : m_bridge(bridge), m_optionFile(std::move(optionFile))
{
}

void OpenMsxBackend::translate()
{
    const FileBytes option = readRegularFile(m_optionFile, OptionFileLimit);
    if (!option.bytes)
        throw Failure("The option file " + m_optionFile + " cannot be read (" + option.failure +
                      "). The launcher writes it each time it starts a game: start the game from the launcher.");
    const std::string text = firstLine(*option.bytes);
    // The launch file speaks for this launch only when its copy of the line is the option file's.
    std::optional<LaunchFacts> facts;
    if (const FileBytes launchFile = readRegularFile(m_bridge.folder() + LaunchFileName, LaunchFileLimit);
        launchFile.bytes)
        if (auto read = readLaunchFile(*launchFile.bytes); read && read->optionLine == text)
            facts = std::move(read);
    std::optional<OptionLine> byFacts = facts ? optionLineOf(text, *facts) : std::nullopt;
    const bool factsHold = byFacts.has_value();
    const OptionLine line = factsHold ? std::move(*byFacts) : parseOptionLine(text, isFile);
    const SlotMappers mappers = factsHold ? SlotMappers{SlotMapper{facts->slot1.mapperFrom, facts->slot1.mapperType},
                                                      SlotMapper{facts->slot2.mapperFrom, facts->slot2.mapperType}}
                                        : SlotMappers{};

    Machines machines;
    const std::string machineFile = m_bridge.folder() + "machines.txt";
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
    const fs::path disks = fs::path(m_bridge.folder()).parent_path().parent_path() / "disks";
    const Files files{
        isFile,
        [](const std::string& path) -> std::uintmax_t {
            // What openMSX loads decides: a zipped cartridge's entry, not the archive.
            const auto file = library::loadGameFile(path, library::kMaxGameFileBytes);
            return file.verdict == library::GameFile::Verdict::Unreadable ? 0 : file.payload.size();
        },
        [&disks](const std::string& path) {
            std::error_code error;
            for (const char* name : {"drivea.dsk", "driveb.dsk"})
                if (fs::path(path).lexically_normal() == (disks / name).lexically_normal() ||
                    fs::equivalent(path, disks / name, error))
                    return true;
            return false;
        },
        [folder = m_bridge.folder()](const std::string& machine) {
            // openMSX looks for a ROM by its checksum in the player's system ROMs: asking it is the
            // one sure way. Any other refusal is the check's to report.
            const auto openmsx = findProgram("openmsx");
            if (!openmsx)
                return false;
            // The answer is kept with the machines' until the system ROMs or openMSX change: the
            // question costs as long as openMSX's start.
            const std::string answersFile = folder + machines::AnswersFileName;
            const std::string fingerprint = machines::currentFingerprint(*openmsx);
            if (const auto kept = machines::readAnswers(answersFile, fingerprint))
                if (const auto answer = kept->answers.find(machines::FmPacAnswerName); answer != kept->answers.end())
                    return answer->second.canRun;
            const ScratchSettings settings;
            const Finished probe = runCollecting(
                *openmsx, {"-setting", settings.path(), "-testconfig", "-machine", machine, "-ext", "fmpac"});
            const bool missing = probe.status != 0 && fatalLines(probe.output).find("\"fmpac\" extension") != std::string::npos;
            // A machine that fails first says nothing of the FM-PAC: that answer is not kept.
            if (probe.status == 0 || missing)
                machines::keepAnswers(answersFile, fingerprint,
                                      {{machines::FmPacAnswerName, {!missing, missing ? machines::reasonOf(probe.output) : ""}}});
            return !missing;
        }};
    m_machineNote = takeDriveMachine(line, machines, files, m_bridge.folder());
    m_launch = bridge::translate(line, machines, files, mappers);
    if (factsHold)
        addResume(facts->resume);
}

void OpenMsxBackend::addResume(const LaunchFacts::Resume& resume)
{
    // Only names of ours reach openMSX's folder: nothing else there is written or loaded.
    const auto ours = [](const std::string& name) {
        return name.starts_with(StatePrefix) &&
               name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
    };
    if (resume.stem.empty() || !ours(resume.stem) || !ours(resume.gameStem) ||
        (!resume.load.empty() && !ours(resume.load)))
        return;
    m_resume = resume;
    auto& commands = m_launch.commands;
    if (!resume.load.empty())
        commands.insert(commands.end(), {"-command", resumeScript(resume.load, resume.pool)});
    commands.insert(commands.end(), {"-command", autosaveScript(resume.stem, resumeKind(resume.gameStem))});
}

void OpenMsxBackend::writeResumeFiles() const
{
    if (!m_resume)
        return;
    // The line beside the states tells the next launch whether it may resume; the game's file
    // names the path its states belong to, for a game file that moves. Each is written whole.
    const fs::path folder = openMsxStateFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    const auto write = [&](const std::string& name, const std::string& bytes) {
        const fs::path part = folder / (name + ".part");
        if (FILE* file = std::fopen(part.c_str(), "wb")) {
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            if (std::fclose(file) == 0 && written)
                fs::rename(part, folder / name, error);
            else
                fs::remove(part, error);
        }
    };
    write(resumeLineFile(m_resume->stem), m_resume->line);
    // The SHA1 of what openMSX loads (as the library takes it) finds the states of a file moved and renamed.
    const auto file = library::loadGameFile(m_resume->game, library::kMaxGameFileBytes);
    const std::string sha1 =
        file.verdict == library::GameFile::Verdict::Unreadable
            ? std::string()
            : QCryptographicHash::hash(QByteArrayView(file.payload.data(), static_cast<qsizetype>(file.payload.size())),
                                       QCryptographicHash::Sha1)
                  .toHex()
                  .toStdString();
    write(m_resume->gameStem + ".game", gameRecordText({sha1, m_resume->game}));
}

std::vector<std::string> OpenMsxBackend::said() const
{
    std::vector<std::string> lines;
    if (!m_machineNote.empty())
        lines.push_back(std::string(SaidPrefix) + m_machineNote);
    for (const Said& said : m_launch.said)
        lines.push_back(std::string(SaidPrefix) + said.logLine());
    return lines;
}

void OpenMsxBackend::check()
{
    m_openmsx = findProgram("openmsx");
    if (!m_openmsx)
        throw Failure("openMSX, the MSX emulator that runs the games here, is not installed. "
                      "Install it with the free C-BIOS machines: sudo apt-get install openmsx cbios");
}

std::optional<std::string> OpenMsxBackend::refusal() const
{
    const Finished check = [&] {
        // A check saves openMSX's settings on its way out whatever it is told: it gets a settings
        // file of its own, so the player's stays as it is.
        const ScratchSettings settings;
        std::vector<std::string> arguments{"-setting", settings.path(), "-testconfig"};
        arguments.insert(arguments.end(), m_launch.configuration.begin(), m_launch.configuration.end());
        return runCollecting(*m_openmsx, arguments);
    }();
    if (check.status == 0)
        return std::nullopt;
    const std::string fatal = fatalLines(check.output);
    return "openMSX refuses to start this game on the machine " + m_launch.machine + ":\n" + fatal +
           hintFor(fatal, m_launch.machine);
}

int OpenMsxBackend::checkBeside(int openmsx) const
{
    ::setpriority(PRIO_PROCESS, 0, CheckerNiceness);
    const auto refused = refusal();
    pollfd end{openmsx, POLLIN, 0};
    if (!refused) {
        // A game that ended before its check did saved no state: there is nothing to resume, and
        // whoever ended it may be clearing its folders.
        if (::poll(&end, 1, 0) == 0)
            writeResumeFiles();
        return 0;
    }
    // A game that runs is never called one that cannot start: the failure is said once openMSX
    // has ended as its check foretold.
    int ready = 0;
    while ((ready = ::poll(&end, 1, RefusedEndWaitMs)) < 0 && errno == EINTR) {
    }
    if (ready == 0) {
        std::ofstream(m_bridge.logPath(), std::ios::binary | std::ios::app)
            << "Note: openMSX runs although its check refused this game: " << *refused << "\n";
        return 0;
    }
    throw Failure(*refused);
}

int OpenMsxBackend::run()
{
    const auto arguments = m_launch.arguments();
    std::string text = "Starting: " + commandText(*m_openmsx, arguments);
    for (const auto& note : m_launch.notes)
        text += "\nNote: " + note;
    for (const auto& line : said())
        text += "\n" + line;
    m_bridge.log(text);
    std::cerr << text << "\n";
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // openMSX's check of the configuration takes about as long as openMSX's own start, so it runs
    // beside openMSX in a process of its own instead of before it; that process tells a refusal
    // and writes the resume's files once the game is known to start.
    // (Debian 12's <sys/pidfd.h> lacks C++ linkage: the system call itself.)
    const int self = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    const Side side = self < 0 ? Side::Alone : forkChecker();
    if (side == Side::Checker)
        return checkBeside(self);
    if (self >= 0)
        ::close(self);
    if (side == Side::Alone) {
        if (const auto refused = refusal())
            throw Failure(*refused);
        writeResumeFiles();
    }
    // What openMSX prints (its MIDI sequencer's complaints on every start, among others) goes to
    // the log after our line, not to the player's terminal.
    const int log = ::open(m_bridge.logPath().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int terminal[2] = {::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0), ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)};
    if (log >= 0) {
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
    }
    const std::string reason = replaceProcess(*m_openmsx, arguments);
    for (int stream : {STDOUT_FILENO, STDERR_FILENO})
        if (terminal[stream - STDOUT_FILENO] >= 0)
            ::dup2(terminal[stream - STDOUT_FILENO], stream);
    throw Failure("openMSX (" + *m_openmsx + ") could not be started: " + reason);
}

} // namespace fern::bridge

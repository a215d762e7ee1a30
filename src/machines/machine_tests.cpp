#include "machines/machine_tests.h"

#include "machines/openmsx_places.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fern::machines {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A folder of system ROMs holds dozens of files; a home folder put there by mistake is not walked whole.
constexpr int FingerprintEntryLimit = 20000;
// The answers of some 250 machines with their reasons.
constexpr std::size_t AnswersFileLimit = 1 << 20;
// openMSX says why in a line or two; a chatty one is not kept whole.
constexpr std::size_t OutputLimit = 64 * 1024;
constexpr std::size_t ReasonLimit = 400;

struct Fnv {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::string_view bytes)
    {
        for (unsigned char byte : bytes)
            value = (value ^ byte) * 1099511628211ull;
        value = (value ^ 0xFF) * 1099511628211ull; // a field's end, so "ab","c" differs from "a","bc"
    }
};

void addTree(std::vector<std::string>& entries, const std::string& folder, int& budget)
{
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator() && budget-- > 0; walk.increment(error)) {
        struct stat status {};
        if (::stat(walk->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        entries.push_back(walk->path().string() + '\0' + std::to_string(status.st_size) + '\0' +
                          std::to_string(status.st_mtim.tv_sec) + '.' + std::to_string(status.st_mtim.tv_nsec));
    }
    if (error)
        entries.push_back(folder + '\0' + error.message());
}

std::string oneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (text.size() > ReasonLimit)
        text.resize(ReasonLimit);
    return text;
}

struct Child {
    std::string name;
    pid_t pid = -1;
    int out = -1;
    std::string output;
    std::string settings;
    Clock::time_point deadline;
    bool ended = false;
};

// Starts one test; on failure the child has no pid and `output` says why.
Child start(const std::string& name, const TestRun& run, const std::vector<char*>& environment)
{
    Child child;
    child.name = name;
    child.settings = scratchSettings();
    int pipe[2];
    if (child.settings.empty() || ::pipe2(pipe, O_CLOEXEC) != 0) {
        child.output = "cannot prepare the test: " + std::string(std::strerror(errno));
        return child;
    }
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    std::vector<std::string> arguments{run.program, "-setting", child.settings, "-machine", name, "-testconfig"};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int error = ::posix_spawn(&child.pid, run.program.c_str(), &actions, nullptr, argv.data(),
                                    const_cast<char* const*>(environment.data()));
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (error != 0) {
        ::close(pipe[0]);
        child.pid = -1;
        child.output = run.program + " could not be started: " + std::strerror(error);
        return child;
    }
    child.out = pipe[0];
    child.deadline = Clock::now() + run.perMachine;
    return child;
}

void drain(Child& child)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(child.out, buffer, sizeof buffer);
        if (got > 0) {
            if (child.output.size() < OutputLimit)
                child.output.append(buffer, static_cast<std::size_t>(std::min<ssize_t>(got, OutputLimit)));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0) {
            ::close(child.out);
            child.out = -1;
        }
        return;
    }
}

void finish(Child& child)
{
    if (child.out >= 0)
        ::close(child.out);
    if (!child.settings.empty())
        ::unlink(child.settings.c_str());
}

} // namespace

std::string scratchSettings()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fern-openmsx-settings-XXXXXX";
    const int file = ::mkstemp(path.data());
    if (file < 0)
        return "";
    const std::string empty = "<!DOCTYPE settings SYSTEM 'settings.dtd'>\n<settings><settings/></settings>\n";
    const bool written = ::write(file, empty.data(), empty.size()) == static_cast<ssize_t>(empty.size());
    ::close(file);
    if (!written) {
        ::unlink(path.c_str());
        return "";
    }
    return path;
}

std::string reasonOf(const std::string& output)
{
    std::istringstream lines(output);
    std::string fatal, last;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Fatal error:", 0) == 0)
            fatal += (fatal.empty() ? "" : " ") + line.substr(std::strlen("Fatal error:") + 1);
        if (line.find_first_not_of(" \r") != std::string::npos)
            last = line;
    }
    // "Error in "NAME" machine: " says what the window already shows.
    if (fatal.rfind("Error in \"", 0) == 0)
        if (const auto said = fatal.find("\" machine: "); said != std::string::npos)
            fatal.erase(0, said + std::strlen("\" machine: "));
    return oneLine(fatal.empty() ? last : fatal);
}

std::string currentFingerprint(const std::string& program)
{
    std::vector<std::string> entries;
    int budget = FingerprintEntryLimit;
    for (const std::string& folder : systemRomFolders())
        addTree(entries, folder, budget);
    for (const auto& [folder, own] : machineFolders())
        addTree(entries, folder, budget);
    if (struct stat status {}; !program.empty() && ::stat(program.c_str(), &status) == 0)
        entries.push_back(program + '\0' + std::to_string(status.st_size) + '\0' + std::to_string(status.st_mtim.tv_sec));
    std::sort(entries.begin(), entries.end());
    Fnv digest;
    for (const auto& entry : entries)
        digest.add(entry);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest.value));
    return hex;
}

std::optional<KeptAnswers> readAnswers(const std::string& path, const std::string& fingerprint)
{
    const FileBytes file = readRegularFile(path, AnswersFileLimit);
    if (!file.bytes)
        return std::nullopt;
    std::istringstream lines(*file.bytes);
    KeptAnswers kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        if (line.rfind("roms ", 0) == 0) {
            kept.fingerprint = line.substr(5);
            continue;
        }
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string verdict = line.substr(0, tab);
        const auto second = line.find('\t', tab + 1);
        const std::string name = line.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1);
        if ((verdict != "yes" && verdict != "no") || name.empty())
            continue;
        kept.answers[name] = {verdict == "yes", second == std::string::npos ? "" : line.substr(second + 1)};
    }
    if (kept.fingerprint != fingerprint)
        return std::nullopt;
    return kept;
}

bool keepAnswers(const std::string& path, const std::string& fingerprint, const std::map<std::string, Answer>& answers)
{
    const std::string folder = fs::path(path).parent_path().string();
    // The folder itself is the lock: nothing is left behind in it.
    const int lock = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0)
        return false;
    ::flock(lock, LOCK_EX);
    KeptAnswers kept = readAnswers(path, fingerprint).value_or(KeptAnswers{fingerprint, {}});
    for (const auto& [name, answer] : answers)
        kept.answers[name] = answer;
    std::string text = "# Whether openMSX can run each machine here (openmsx -machine NAME -testconfig), asked by\n"
                       "# FERN's Machines window and its bridge, and whether it finds the FM-PAC's ROM (ext/fmpac).\n"
                       "# Kept while the system ROM folders, the machine folders and openMSX stay as they were\n"
                       "# (their digest below); asked again when they change.\n"
                       "roms " + fingerprint + "\n";
    for (const auto& [name, answer] : kept.answers)
        text += (answer.canRun ? "yes\t" : "no\t") + oneLine(name) + (answer.canRun ? "" : "\t" + oneLine(answer.reason)) + "\n";
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkstemp(temporary.data());
    bool written = file >= 0 && ::write(file, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (file >= 0) {
        ::fchmod(file, 0644);
        written = ::close(file) == 0 && written;
        written = written && ::rename(temporary.c_str(), path.c_str()) == 0;
        if (!written)
            ::unlink(temporary.c_str());
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
    return written;
}

int testsAtOnce()
{
    return static_cast<int>(std::max(4u, 2 * std::thread::hardware_concurrency()));
}

std::map<std::string, Answer> testMachines(const std::vector<std::string>& names, const TestRun& run,
                                           const std::function<void(const std::string&, const Answer&)>& onAnswer)
{
    std::map<std::string, Answer> answers;
    const auto answer = [&](const std::string& name, Answer given) {
        if (onAnswer)
            onAnswer(name, given);
        answers[name] = std::move(given);
    };
    if (run.program.empty()) {
        for (const auto& name : names)
            answer(name, {false, "openMSX is not installed"});
        return answers;
    }
    // No sound or picture is opened by a test: openMSX is told so, and says less.
    std::vector<std::string> variables{"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
    for (char** variable = environ; *variable; ++variable)
        if (std::strncmp(*variable, "SDL_AUDIODRIVER=", 16) != 0 && std::strncmp(*variable, "SDL_VIDEODRIVER=", 16) != 0)
            variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (auto& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);

    const auto cancelled = [&] { return run.cancel && run.cancel->load(); };
    std::vector<Child> active;
    std::size_t next = 0;
    while (true) {
        while (active.size() < static_cast<std::size_t>(std::max(1, run.parallel)) && next < names.size() &&
               !cancelled() && (!run.startBefore || Clock::now() < *run.startBefore)) {
            Child child = start(names[next++], run, environment);
            if (child.pid < 0) {
                finish(child);
                answer(child.name, {false, oneLine(child.output)});
            } else {
                active.push_back(std::move(child));
            }
        }
        if (active.empty())
            break;
        std::vector<pollfd> watched;
        for (const Child& child : active)
            if (child.out >= 0)
                watched.push_back({child.out, POLLIN, 0});
        ::poll(watched.data(), watched.size(), 20);
        for (auto it = active.begin(); it != active.end();) {
            Child& child = *it;
            if (child.out >= 0)
                drain(child);
            int status = 0;
            const pid_t ended = ::waitpid(child.pid, &status, WNOHANG);
            const bool late = Clock::now() > child.deadline;
            if ((ended == child.pid && child.out < 0) || late || cancelled()) {
                if (ended != child.pid) {
                    ::kill(child.pid, SIGKILL);
                    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
                    }
                }
                finish(child);
                if (!cancelled()) {
                    if (ended != child.pid)
                        answer(child.name, {false, "openMSX gave no answer within " +
                                                       std::to_string(run.perMachine.count() / 1000.0).substr(0, 3) +
                                                       " s"});
                    else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                        answer(child.name, {true, ""});
                    else
                        answer(child.name, {false, reasonOf(child.output)});
                }
                it = active.erase(it);
            } else {
                ++it;
            }
        }
    }
    return answers;
}

std::optional<std::string> driveMachineFor(const MachineFile& chosen, const std::vector<MachineFile>& machines,
                                           const std::map<std::string, Answer>& answers)
{
    const int from = std::max(0, generationRank(chosen.generation));
    for (int rank = from; rank < static_cast<int>(std::size(Generations)); ++rank) {
        const MachineFile* best = nullptr;
        const auto key = [&](const MachineFile& m) {
            return std::tuple(!m.ownFolder, m.keyboard != chosen.keyboard, m.name);
        };
        for (const MachineFile& machine : machines) {
            const auto it = answers.find(machine.name);
            if (generationRank(machine.generation) != rank || !machine.hasDrive || it == answers.end() ||
                !it->second.canRun)
                continue;
            if (!best || key(machine) < key(*best))
                best = &machine;
        }
        if (best)
            return best->name;
    }
    return std::nullopt;
}

} // namespace fern::machines

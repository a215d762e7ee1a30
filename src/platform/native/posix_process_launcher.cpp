#include "platform/native/posix_process_launcher.h"

#include "core/text.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fern {

struct PosixProcessLauncher::Children {
    std::mutex mutex;
    std::set<pid_t> running;
    /// Set when the launcher goes: an end after that is told to no one.
    bool launcherGone = false;
};

namespace {

std::string errorText(int error)
{
    return std::strerror(error);
}

// The spawn attributes of a program that runs on its own: its own session (a Ctrl+C meant for
// the launcher does not end the game), every signal at its default and none blocked.
class DetachedAttributes {
public:
    DetachedAttributes()
    {
        ::posix_spawnattr_init(&m_attributes);
        sigset_t all;
        sigset_t none;
        ::sigfillset(&all);
        ::sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&m_attributes, &all);
        ::posix_spawnattr_setsigmask(&m_attributes, &none);
        ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~DetachedAttributes() { ::posix_spawnattr_destroy(&m_attributes); }
    DetachedAttributes(const DetachedAttributes&) = delete;
    DetachedAttributes& operator=(const DetachedAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};

class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Whether the file begins with "MZ", the mark of a DOS program. A FIFO in its place is no program
// and must not hold the launch for ever.
bool isDosProgram(const std::string& path)
{
    char mark[2] = {};
    std::string failure;
    const int file = openRegularFile(path, failure);
    if (file < 0)
        return false;
    const bool dos = ::read(file, mark, 2) == 2 && mark[0] == 'M' && mark[1] == 'Z';
    ::close(file);
    return dos;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Starts the program in its own session; its process id, or why it could not start.
Started spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory);

Started notStarted(std::string reason)
{
    return {0, std::move(reason)};
}

// Waits for the child's end without reaping it first, so that `end` can never reach another
// process that the system gave the same id; then reaps it and tells its end.
void reap(pid_t pid, std::shared_ptr<PosixProcessLauncher::Children> children,
          std::function<void(const Ended&)> onEnded)
{
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    const std::lock_guard lock(children->mutex);
    children->running.erase(pid);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    Ended ended{pid};
    if (WIFEXITED(status))
        ended.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        ended.signal = WTERMSIG(status);
    if (!children->launcherGone && onEnded)
        onEnded(ended);
}

} // namespace

PosixProcessLauncher::PosixProcessLauncher(std::string installedBridge)
    : m_children(std::make_shared<Children>()), m_installedBridge(std::move(installedBridge))
{
}

PosixProcessLauncher::~PosixProcessLauncher()
{
    const std::lock_guard lock(m_children->mutex);
    m_children->launcherGone = true;
}

void PosixProcessLauncher::end(int pid)
{
    const std::lock_guard lock(m_children->mutex);
    if (m_children->running.count(pid))
        ::kill(pid, SIGKILL);
}

Started PosixProcessLauncher::start(const std::string& program, const std::vector<std::string>& arguments,
                                    const std::string& workingDirectory)
{
    Started started = startChecked(program, arguments, workingDirectory);
    if (started.failure)
        return started;
    // The launcher never waits for the game; this thread alone does, so its exit leaves no zombie.
    const std::lock_guard lock(m_children->mutex);
    m_children->running.insert(started.pid);
    try {
        std::thread(reap, started.pid, m_children, onEnded).detach();
    } catch (const std::system_error&) {
        // Out of threads: the game runs all the same and is reaped when we exit, but its end is
        // not seen, and `end` must not reach a process that may one day have its id.
        m_children->running.erase(started.pid);
    }
    return started;
}

Started PosixProcessLauncher::startChecked(const std::string& program, const std::vector<std::string>& arguments,
                                           const std::string& workingDirectory) const
{
    // The installed bridge, told which emulator folder it serves, and then `arguments`.
    const auto viaInstalledBridge = [&](std::vector<std::string> front) {
        std::vector<std::string> all{"--folder", folderOf(program)};
        all.insert(all.end(), front.begin(), front.end());
        all.insert(all.end(), arguments.begin(), arguments.end());
        return spawnDetached(m_installedBridge, all, workingDirectory);
    };
    // These checks say why a start cannot work, in the words a player knows.
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT && !m_installedBridge.empty() &&
            equalsNoCase(std::string_view(program).substr(folderOf(program).size()), "fmsx-dos.exe"))
            return viaInstalledBridge({});
        return notStarted(errorText(error));
    }
    if (S_ISDIR(st.st_mode))
        return notStarted("it is a directory");
    struct stat dir {};
    if (::stat(workingDirectory.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return notStarted("its working directory " + workingDirectory + " does not exist");
    // Looked at before anything starts it: the kernel might hand a DOS program to Wine.
    if (isDosProgram(program)) {
        const std::string bridge = folderOf(program) + "fern-bridge";
        if (!findProgram("dosbox"))
            return notStarted("it is a DOS program, and DOSBox, which runs DOS programs here, is not installed "
                              "(install Debian's dosbox package: sudo apt-get install dosbox)");
        if (!isExecutableFile(bridge) && !m_installedBridge.empty())
            return viaInstalledBridge({"--dos", program});
        if (!isExecutableFile(bridge))
            return notStarted("it is a DOS program, and " + bridge + ", which runs it through DOSBox, is missing");
        std::vector<std::string> dosArguments{"--dos", program};
        dosArguments.insert(dosArguments.end(), arguments.begin(), arguments.end());
        return spawnDetached(bridge, dosArguments, workingDirectory);
    }
    if (::access(program.c_str(), X_OK) != 0)
        return notStarted("it is not executable (" + errorText(errno) + ")");
    return spawnDetached(program, arguments, workingDirectory);
}

namespace {

Started spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory)
{
    FileActions actions;
    if (int error = ::posix_spawn_file_actions_addchdir_np(actions.get(), workingDirectory.c_str()))
        return notStarted("it could not be started (" + errorText(error) + ")");
    if (int error = ::posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0))
        return notStarted("it could not be started (" + errorText(error) + ")");
    // Descriptors the launcher holds open without close-on-exec are not the game's business.
    if (int error = ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1))
        return notStarted("it could not be started (" + errorText(error) + ")");
    const DetachedAttributes attributes;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // glibc's posix_spawn returns only once the exec has happened or failed, and reports the
    // failure (a file that is no program, a broken interpreter line) without leaving a child.
    pid_t pid = 0;
    if (int error = ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ))
        return notStarted("it could not be started (" + errorText(error) + ")");
    return {pid, std::nullopt};
}

} // namespace

} // namespace fern

#include "bridge/processes.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fern::bridge {

namespace {

std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

class SpawnSetup {
public:
    SpawnSetup()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions);
        ::posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

int statusOf(int wait)
{
    if (WIFEXITED(wait))
        return WEXITSTATUS(wait);
    return WIFSIGNALED(wait) ? 128 + WTERMSIG(wait) : -1;
}

} // namespace

Finished runCollecting(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {-1, std::strerror(errno)};
    SpawnSetup setup;
    ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&setup.actions, pipe[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&setup.actions, pipe[1], STDERR_FILENO);
    auto argv = argvOf(program, arguments);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    ::close(pipe[1]);
    Finished finished;
    if (error != 0) {
        ::close(pipe[0]);
        finished.output = std::strerror(error);
        return finished;
    }
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        finished.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int wait = 0;
    while (::waitpid(pid, &wait, 0) < 0 && errno == EINTR) {
    }
    finished.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return finished;
}

int runForwardingSignals(const std::string& program, const std::vector<std::string>& arguments)
{
    // The signals wait in a queue for sigwaitinfo instead of a handler: no state shared with one.
    sigset_t handled;
    sigset_t before;
    ::sigemptyset(&handled);
    for (int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP})
        ::sigaddset(&handled, signal);
    ::sigprocmask(SIG_BLOCK, &handled, &before);
    SpawnSetup setup;
    ::posix_spawnattr_setsigmask(&setup.attributes, &before);
    ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK);
    auto argv = argvOf(program, arguments);
    pid_t pid = 0;
    if (const int error = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ)) {
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        throw std::runtime_error(program + " could not be started: " + std::strerror(error));
    }
    int wait = 0;
    for (;;) {
        const int signal = ::sigwaitinfo(&handled, nullptr);
        if (signal == SIGCHLD || signal < 0) {
            const pid_t ended = ::waitpid(pid, &wait, WNOHANG);
            if (ended == pid || (ended < 0 && errno == ECHILD))
                break;
        } else {
            ::kill(pid, signal);
        }
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return statusOf(wait);
}

std::string replaceProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    auto argv = argvOf(program, arguments);
    ::execv(program.c_str(), argv.data());
    return std::strerror(errno);
}

} // namespace fern::bridge

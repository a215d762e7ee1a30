// Times what the window's event loop spends on the running game, and the answers' round trips:
// findSocket (two lstat calls) with and without a socket, and send() until it returns (it hands
// the exchange to a thread of its own), against a small answering server and, when openMSX is
// installed, against the real openMSX (C-BIOS, SDL's dummy drivers): a command and a screenshot.
// Target: the event loop's share well under a millisecond.
//   running_emulator   (scratch folders in /tmp, removed afterwards)

#include "platform/native/openmsx_control.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double micros(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

void report(const char* what, std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    std::printf("%-44s median %9.1f us   max %9.1f us   (%zu runs)\n", what, samples[samples.size() / 2],
                samples.back(), samples.size());
}

// Posted answers, as the event pump would deliver them.
struct Inbox {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    void post(std::function<void()> handler)
    {
        handler();
        const std::lock_guard lock(mutex);
        ++count;
        arrived.notify_all();
    }
    void waitFor(int wanted)
    {
        std::unique_lock lock(mutex);
        arrived.wait(lock, [&] { return count >= wanted; });
    }
};

// Answers every connection's command at once, until the listener is shut down.
std::thread answeringServer(int listener)
{
    return std::thread([listener] {
        for (int client; (client = ::accept(listener, nullptr, nullptr)) >= 0;) {
            char buffer[512];
            std::string got;
            while (got.find("</command>") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                got.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string reply = "<openmsx-output>\n<reply result=\"ok\">true</reply>\n";
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    });
}

// Sends `command` `runs` times one after the other: the time send() takes, and the round trip.
void timeSends(fern::OpenMsxControl& control, Inbox& inbox, const std::string& socket, const std::string& command,
               int runs, const std::string& label, bool screenshot = false)
{
    std::vector<double> dispatch, roundTrip;
    for (int i = 0; i < runs; ++i) {
        const int before = inbox.count;
        const auto start = Clock::now();
        if (screenshot)
            control.takeScreenshot(socket, [](const fern::EmulatorReply&) {});
        else
            control.send(socket, command, [](const fern::EmulatorReply&) {});
        dispatch.push_back(micros(Clock::now() - start));
        inbox.waitFor(before + 1);
        roundTrip.push_back(micros(Clock::now() - start));
    }
    report(("send() returns: " + label).c_str(), dispatch);
    report(("answer delivered: " + label).c_str(), roundTrip);
}

} // namespace

int main()
{
    char folder[] = "/tmp/fern-bench-XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    ::setenv("TMPDIR", folder, 1);
    Inbox inbox;
    fern::OpenMsxControl control([&inbox](std::function<void()> handler) { inbox.post(std::move(handler)); });

    std::vector<double> missing;
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        (void)control.findSocket(999999);
        missing.push_back(micros(Clock::now() - start));
    }
    report("findSocket, no socket", missing);

    fs::create_directories(fern::openMsxSocketFolder());
    // openMSX uses the folder only when no one but its owner may enter it.
    fs::permissions(fern::openMsxSocketFolder(), fs::perms::owner_all);
    const std::string socket = fern::openMsxSocketFolder() + "/socket.424242";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 16);
    std::thread server = answeringServer(listener);

    std::vector<double> found;
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        (void)control.findSocket(424242);
        found.push_back(micros(Clock::now() - start));
    }
    report("findSocket, socket there", found);
    timeSends(control, inbox, socket, "set pause on", 500, "answering server");
    ::shutdown(listener, SHUT_RDWR);
    server.join();
    ::close(listener);

    const char* openmsx = "/usr/bin/openmsx";
    if (::access(openmsx, X_OK) == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("OPENMSX_HOME", (std::string(folder) + "/home").c_str(), 1);
        std::vector<std::string> arguments{openmsx, "-machine", "C-BIOS_MSX1", "-command",
                                           "set save_settings_on_exit off"};
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (int error = ::posix_spawn(&pid, openmsx, &actions, nullptr, argv.data(), environ); error != 0) {
            std::printf("openMSX could not be started: %s\n", std::strerror(error));
        } else {
            const auto start = Clock::now();
            std::optional<std::string> real;
            while (!(real = control.findSocket(pid)) && Clock::now() - start < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (real) {
                std::printf("openMSX's socket appeared %.0f ms after its start\n", micros(Clock::now() - start) / 1000);
                timeSends(control, inbox, *real, "set pause off", 100, "openMSX command");
                timeSends(control, inbox, *real, "", 10, "openMSX screenshot", true);
            } else {
                std::printf("openMSX opened no socket in %s\n", fern::openMsxSocketFolder().c_str());
            }
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        ::posix_spawn_file_actions_destroy(&actions);
    }
    fs::remove_all(folder);
    return 0;
}

#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace fern {

class FileSystem;

/// What an emulator answered to one command.
struct EmulatorReply {
    enum class Result {
        Ok,       ///< done; `text` is the command's result
        Refused,  ///< the emulator could not do it; `text` is its own reason
        NoAnswer, ///< nothing usable came back; `text` says why
    };
    Result result = Result::NoAnswer;
    std::string text;
    /// The warnings the emulator printed while it did the command, one a line ("the content of the
    /// disk image … has changed since the time this savestate was created").
    std::string warnings = {};
};

/// What work on a worker thread reads with: the file system, and the SHA1 (lower-case hex) of
/// what the emulator loads of a game file (an archive's entry), nothing when it cannot be read.
struct WorkerFiles {
    const FileSystem& files;
    std::function<std::optional<std::string>(const std::string& path)> gameSha1;
};

/// Reading done on a worker thread: it uses only what it was given and `WorkerFiles`, and returns
/// what the window's thread then does with what it read.
using AsideWork = std::function<std::function<void()>(const WorkerFiles&)>;

/// The emulators that this launcher started, reached through the control socket each of them
/// opens for its own run. Nothing here waits on the emulator: answers arrive later.
class RunningEmulator {
public:
    using Done = std::function<void(const EmulatorReply&)>;

    virtual ~RunningEmulator() = default;
    /// The control socket of the emulator process `pid` when it is there now: in the player's own
    /// folder of the temporary directory, owned by the player, its name carrying `pid`. Looks
    /// without waiting; nothing when there is none (yet).
    virtual std::optional<std::string> findSocket(int pid) const = 0;
    /// Sends the console command `command` over a connection of its own to `socket` and returns
    /// at once. `done` runs later on the event loop with the answer, after the time-out at the
    /// latest; the connection is closed by then.
    virtual void send(const std::string& socket, const std::string& command, Done done) = 0;
    /// The folder in which the emulator keeps its save states: "savestates" in $OPENMSX_HOME when
    /// that is set, else in ~/.openMSX.
    virtual std::string stateFolder() const = 0;
    /// Has the emulator save its screen, as `send` does a command; an Ok answer's text is the
    /// picture file's bytes, and the file is gone again.
    virtual void takeScreenshot(const std::string& socket, Done done) = 0;
    /// Runs `work` (reading the state folder, a log) on a worker thread and returns at once; what
    /// it returns runs later on the event loop.
    virtual void readAside(AsideWork work) = 0;
    /// Runs `work` on a worker thread and waits for it here no longer than `limit`: true, and what
    /// it returned has run, when it was done in time; false when not (it finishes unseen).
    virtual bool readWithin(AsideWork work, std::chrono::milliseconds limit) = 0;
};

} // namespace fern

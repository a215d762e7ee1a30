#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fern {

/// What an emulator answered to one command.
struct EmulatorReply {
    enum class Result {
        Ok,       ///< done; `text` is the command's result
        Refused,  ///< the emulator could not do it; `text` is its own reason
        NoAnswer, ///< nothing usable came back; `text` says why
    };
    Result result = Result::NoAnswer;
    std::string text;
};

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
};

} // namespace fern

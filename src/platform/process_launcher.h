#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fern {

/// A start: the process id of the program that runs now, or the reason it could not be started.
struct Started {
    int pid = 0;
    std::optional<std::string> failure;
};

/// How a started program ended.
struct Ended {
    int pid = 0;
    /// Its exit status when it exited by itself; 0 when a signal ended it.
    int exitCode = 0;
    /// The signal that ended it; 0 when it exited by itself.
    int signal = 0;
    /// It exited with a status other than 0, or a signal ended it.
    bool failed() const { return exitCode != 0 || signal != 0; }
    bool operator==(const Ended&) const = default;
};

/// Starts outside programs and tells when they end.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    /// Starts `program` directly (never through a shell) with `arguments`, in `workingDirectory`,
    /// and returns at once without waiting for it: its process id, or why it could not start.
    virtual Started start(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory) = 0;
    /// Ends a program that `start` started and that has not ended yet; any other process id,
    /// even one that the system has given to another process since, is left alone.
    virtual void end(int pid) = 0;

    /// Runs once when a started program has ended, with its process id and how it ended; from any
    /// thread (the root delivers it through the event loop). Set before the first start.
    std::function<void(const Ended&)> onEnded;
};

} // namespace fern

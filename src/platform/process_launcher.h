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

    /// Runs once when a started program has ended, with its process id; from any thread (the root
    /// delivers it through the event loop). Set before the first start.
    std::function<void(int pid)> onEnded;
};

} // namespace fern

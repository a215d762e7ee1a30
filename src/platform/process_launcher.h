#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fern {

/// Starts outside programs.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    /// Starts `program` directly (never through a shell) with `arguments`, in `workingDirectory`,
    /// and returns at once without waiting for it. Returns nothing when the program started, else
    /// the reason it could not be started.
    virtual std::optional<std::string> start(const std::string& program, const std::vector<std::string>& arguments,
                                             const std::string& workingDirectory) = 0;
};

} // namespace fern

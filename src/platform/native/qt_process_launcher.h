#pragma once

#include "platform/process_launcher.h"

namespace fern {

/// Starts programs detached, with QProcess, never through a shell.
class QtProcessLauncher final : public ProcessLauncher {
public:
    std::optional<std::string> start(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory) override;
};

} // namespace fern

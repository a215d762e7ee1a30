#pragma once

#include "platform/process_launcher.h"
#include "platform/native/find_program.h"

namespace fern {

/// Starts programs with posix_spawn: the path, the arguments and the working directory reach the
/// kernel as the file system's bytes, never through a shell; stdin is /dev/null; a finished
/// program is reaped, so none is left as a zombie. A DOS program (its file begins with "MZ") is
/// started as `fern-bridge --dos PROGRAM ARGUMENTS…` from its own folder, which runs it in DOSBox.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    std::optional<std::string> start(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory) override;
};

} // namespace fern

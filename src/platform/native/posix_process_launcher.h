#pragma once

#include "platform/process_launcher.h"

namespace fern {

/// Starts programs with posix_spawn: the path, the arguments and the working directory reach the
/// kernel as the file system's bytes, never through a shell; stdin is /dev/null; a finished
/// program is reaped, so none is left as a zombie.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    std::optional<std::string> start(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory) override;
};

/// The program `name` as the shell would find it: a name holding '/' is taken as it is, any other
/// is looked up in the folders of $PATH. Nothing when no executable file of that name is found.
std::optional<std::string> findProgram(const std::string& name);

} // namespace fern

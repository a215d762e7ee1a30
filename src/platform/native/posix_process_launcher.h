#pragma once

#include "platform/process_launcher.h"
#include "platform/native/find_program.h"

#include <memory>

namespace fern {

/// Starts programs with posix_spawn: the path, the arguments and the working directory reach the
/// kernel as the file system's bytes, never through a shell; stdin is /dev/null; a finished
/// program is reaped on a thread of its own, so none is left as a zombie, and its end is told
/// through onEnded. A DOS program (its file begins with "MZ") is started as
/// `fern-bridge --dos PROGRAM ARGUMENTS…` from its own folder, which runs it in DOSBox.
///
/// An installed copy names its `installedBridge` (the bridge outside the player's data folder):
/// it stands in for an `fmsx-dos.exe` (any letter case) that is absent, and for a missing
/// `fern-bridge` beside a DOS program, started as `BRIDGE --folder PROGRAM'S-FOLDER …` so it
/// still finds the machine file and writes its log there.
class PosixProcessLauncher final : public ProcessLauncher {
public:
    explicit PosixProcessLauncher(std::string installedBridge = {});
    ~PosixProcessLauncher() override;
    PosixProcessLauncher(const PosixProcessLauncher&) = delete;
    PosixProcessLauncher& operator=(const PosixProcessLauncher&) = delete;

    Started start(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) override;
    void end(int pid) override;

    /// The programs started and not yet reaped, shared with their reaping threads.
    struct Children;

private:
    /// The start itself, after the checks that say why a program cannot start.
    Started startChecked(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) const;

    std::shared_ptr<Children> m_children;
    std::string m_installedBridge;
};

} // namespace fern

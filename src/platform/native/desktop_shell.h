#pragma once

#include "platform/native/posix_process_launcher.h"
#include "platform/shell_opener.h"

namespace fern {

/// The desktop's own programs: the player's terminal emulator and the handlers for web and mail links.
class DesktopShell final : public ShellOpener {
public:
    /// Starts $TERMINAL when it names a program, else the system's x-terminal-emulator, in
    /// `directory` as the file system's bytes.
    std::optional<std::string> openTerminal(const std::string& directory) override;
    void openUrl(const std::string& url) override;

private:
    PosixProcessLauncher m_launcher;
};

} // namespace fern

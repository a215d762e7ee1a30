#pragma once

#include "platform/shell_opener.h"

namespace fern {

/// The desktop's own programs: its terminal emulator and its handlers for web and mail links.
class DesktopShell final : public ShellOpener {
public:
    void openTerminal(const std::string& directory) override;
    void openUrl(const std::string& url) override;
};

} // namespace fern

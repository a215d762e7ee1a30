#pragma once

#include <string>

namespace fern {

/// Hands things to the desktop: a terminal window, a web page or mail link. Failures are not
/// reported; the desktop decides which program opens what.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    /// Opens a terminal window in `directory`.
    virtual void openTerminal(const std::string& directory) = 0;
    /// Opens a web address or a mailto: link.
    virtual void openUrl(const std::string& url) = 0;
};

} // namespace fern

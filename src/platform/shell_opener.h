#pragma once

#include <optional>
#include <string>

namespace fern {

/// Hands things to the desktop: a terminal window, a web page or mail link; the desktop decides
/// which program opens what.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    /// Opens a terminal window in `directory`; when no terminal program starts, returns why, in
    /// the player's words: the programs tried and the package that brings one.
    virtual std::optional<std::string> openTerminal(const std::string& directory) = 0;
    /// Opens a web address or a mailto: link; a failure is not reported.
    virtual void openUrl(const std::string& url) = 0;
};

} // namespace fern

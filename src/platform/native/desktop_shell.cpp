#include "platform/native/desktop_shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <cstdlib>

namespace fern {

std::optional<std::string> DesktopShell::openTerminal(const std::string& directory)
{
    // The player's own choice comes before the one the system was set up with.
    std::vector<std::string> candidates;
    if (const char* chosen = std::getenv("TERMINAL"); chosen && *chosen)
        candidates.emplace_back(chosen);
    candidates.emplace_back("x-terminal-emulator");
    for (const auto& candidate : candidates) {
        const auto program = findProgram(candidate);
        if (program && !m_launcher.start(*program, {}, directory).failure)
            return std::nullopt;
    }
    std::string tried;
    for (const auto& candidate : candidates)
        tried += (tried.empty() ? "" : ", ") + candidate;
    return "No terminal program could be started (tried: " + tried +
           "). Debian's xterm package provides one: sudo apt-get install xterm";
}

void DesktopShell::openUrl(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace fern

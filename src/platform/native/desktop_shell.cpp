#include "platform/native/desktop_shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace fern {

void DesktopShell::openTerminal(const std::string& directory)
{
    const QString workingDirectory = QFile::decodeName(QByteArray::fromStdString(directory));
    QStringList candidates{"x-terminal-emulator"};
    if (const QString chosen = qEnvironmentVariable("TERMINAL"); !chosen.isEmpty())
        candidates << chosen;
    for (const auto& candidate : candidates) {
        const QString program = QStandardPaths::findExecutable(candidate);
        if (!program.isEmpty() && QProcess::startDetached(program, {}, workingDirectory))
            return;
    }
}

void DesktopShell::openUrl(const std::string& url)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

} // namespace fern

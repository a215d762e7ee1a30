/*
 * Starts a program detached, first checking with POSIX calls that it exists, is no directory and
 * is executable, and that its working directory exists, so a failure comes back as a readable
 * reason. Nothing returned means it started. The program, arguments and directory reach QProcess
 * decoded from their bytes as file names.
 */
#include "platform/native/qt_process_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fern {

std::optional<std::string> QtProcessLauncher::start(const std::string& program, const std::vector<std::string>& arguments,
                                                    const std::string& workingDirectory)
{
    // QProcess only says that a start failed; these checks say why, in the words a player knows.
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0)
        return std::string(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return std::string("it is a directory");
    if (::access(program.c_str(), X_OK) != 0)
        return std::string("it is not executable (") + std::strerror(errno) + ")";
    struct stat dir {};
    // stat fails on an empty path, so an empty working directory is refused here too.
    if (::stat(workingDirectory.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return "its working directory " + workingDirectory + " does not exist";

    QStringList args;
    for (const auto& argument : arguments)
        args << QFile::decodeName(QByteArray::fromStdString(argument));
    QProcess process;
    process.setProgram(QFile::decodeName(QByteArray::fromStdString(program)));
    process.setArguments(args);
    process.setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(workingDirectory)));
    // The program reads the null device, never the launcher's own standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    // Returns without waiting for the program to end, so the local QProcess can go out of scope.
    if (!process.startDetached())
        return process.errorString().toStdString();
    return std::nullopt;
}

} // namespace fern

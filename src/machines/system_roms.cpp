#include "machines/system_roms.h"

#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern::machines {

namespace {

namespace fs = std::filesystem;

bool writeAll(int file, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(file, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

} // namespace

std::string copySystemRom(const std::string& source, const std::string& folder)
{
    const std::string name = fs::path(source).filename().string();
    const FileBytes bytes = readRegularFile(source, SystemRomLimit);
    if (!bytes.bytes)
        return name + ": not copied (" + bytes.failure + ")";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return name + ": not copied (" + folder + ": " + error.message() + ")";
    std::string temporary = folder + "/.fern-copy-XXXXXX";
    const int file = ::mkstemp(temporary.data());
    if (file < 0)
        return name + ": not copied (" + std::strerror(errno) + ")";
    ::fchmod(file, 0644);
    const bool written = writeAll(file, *bytes.bytes) && ::fsync(file) == 0;
    ::close(file);
    std::string result = name + ": not copied (" + std::strerror(errno) + ")";
    if (written) {
        const fs::path stem = fs::path(name).stem(), extension = fs::path(name).extension();
        for (int number = 1; number < 100; ++number) {
            const std::string target = folder + "/" +
                                       (number == 1 ? name : stem.string() + "-" + std::to_string(number) + extension.string());
            // A link is made only where no file is: nothing there is ever replaced.
            if (::link(temporary.c_str(), target.c_str()) == 0) {
                result = name + ": copied to " + target;
                break;
            }
            if (errno != EEXIST) {
                result = name + ": not copied (" + std::strerror(errno) + ")";
                break;
            }
            if (const FileBytes there = readRegularFile(target, SystemRomLimit); there.bytes == bytes.bytes) {
                result = name + ": already there as " + target;
                break;
            }
        }
    }
    ::unlink(temporary.c_str());
    return result;
}

std::string replaceFile(const std::string& path, const std::string& text)
{
    std::string temporary = path + ".XXXXXX";
    const int file = ::mkstemp(temporary.data());
    if (file < 0)
        return std::strerror(errno);
    struct stat old {};
    ::fchmod(file, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    const bool written = writeAll(file, text);
    const int saved = errno;
    if (::close(file) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(written ? errno : saved);
        ::unlink(temporary.c_str());
        return reason;
    }
    return "";
}

} // namespace fern::machines

#include "platform/std_file_system.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace fern {

bool StdFileSystem::isFile(const std::string& path) const
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

bool StdFileSystem::isDirectory(const std::string& path) const
{
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

std::optional<std::string> StdFileSystem::read(const std::string& path) const
{
    if (isDirectory(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

mode_t modeForNewFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool StdFileSystem::writeReplacing(const std::string& path, const std::string& bytes)
{
    if (path.empty() || isDirectory(path))
        return false;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, modeForNewFile(path)) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::optional<std::vector<DirEntry>> StdFileSystem::list(const std::string& directory) const
{
    std::error_code ec;
    fs::directory_iterator it(fs::path(directory), fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return std::nullopt;
    std::vector<DirEntry> entries;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::directory_entry& entry = *it;
        std::error_code typeError;
        // The entry's cached type spares a stat for everything but links.
        DirEntry::Kind kind = DirEntry::Kind::Other;
        if (entry.is_regular_file(typeError))
            kind = DirEntry::Kind::File;
        else if (entry.is_directory(typeError))
            kind = DirEntry::Kind::Directory;
        entries.push_back({entry.path().filename().string(), kind});
    }
    return entries;
}

std::vector<std::string> StdFileSystem::volumes() const
{
    std::vector<std::string> volumes{"/"};
    if (const char* home = std::getenv("HOME"); home && *home && isDirectory(home) && std::string(home) != "/")
        volumes.emplace_back(home);
    if (const auto mounts = read("/proc/self/mounts")) {
        for (auto& point : browsableMountPoints(*mounts))
            if (isDirectory(point) && std::find(volumes.begin(), volumes.end(), point) == volumes.end())
                volumes.push_back(std::move(point));
    }
    return volumes;
}

namespace {

// /proc/self/mounts writes blanks, tabs, newlines and backslashes in octal (\040 ...).
std::string unescapeMountField(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto oct = field.substr(i + 1, 3);
            if (oct.size() == 3 && std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool isPseudoFileSystem(std::string_view type)
{
    static constexpr std::array<std::string_view, 26> pseudo{
        "proc",     "sysfs",      "devtmpfs", "devpts",   "tmpfs",   "cgroup",    "cgroup2",
        "securityfs", "pstore",   "debugfs",  "tracefs",  "mqueue",  "hugetlbfs", "configfs",
        "fusectl",  "bpf",        "binfmt_misc", "autofs", "nsfs",   "rpc_pipefs", "squashfs",
        "efivarfs", "ramfs",      "overlay",  "selinuxfs", "fuse.portal"};
    return std::find(pseudo.begin(), pseudo.end(), type) != pseudo.end();
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::vector<std::string> browsableMountPoints(std::string_view mountsText)
{
    std::vector<std::string> points;
    std::istringstream lines{std::string(mountsText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string source, point, type;
        if (!(fields >> source >> point >> type))
            continue;
        point = unescapeMountField(point);
        if (point == "/" || isPseudoFileSystem(type) || startsWith(point, "/boot") || startsWith(point, "/proc") ||
            startsWith(point, "/sys") || startsWith(point, "/dev") || startsWith(point, "/run/user") ||
            startsWith(point, "/snap"))
            continue;
        const bool blockDevice = startsWith(source, "/dev/");
        const bool mediaPlace = startsWith(point, "/media/") || startsWith(point, "/mnt/") || point == "/mnt" ||
                                startsWith(point, "/run/media/");
        const bool networkOrUser = type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" ||
                                   type == "sshfs" || startsWith(type, "fuse.");
        if ((blockDevice || mediaPlace || networkOrUser) &&
            std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

} // namespace fern

#include "platform/std_file_system.h"

#include "platform/regular_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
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

std::optional<std::string> StdFileSystem::read(const std::string& path, std::size_t limit) const
{
    return readRegularFile(path, limit).bytes;
}

std::optional<std::string> StdFileSystem::readStart(const std::string& path, std::size_t limit) const
{
    return readRegularFileStart(path, limit).bytes;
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

// The file a write to `path` lands in: symbolic links are followed to the end of their chain,
// relative ones from the folder that holds them. A link to a missing file names that file.
std::optional<std::string> finalTarget(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size())
            return std::nullopt;
        link.resize(static_cast<std::size_t>(length));
        if (!link.empty() && link.front() == '/')
            path = link;
        else if (const auto slash = path.rfind('/'); slash != std::string::npos)
            path = path.substr(0, slash + 1) + link;
        else
            path = link;
    }
    return std::nullopt; // a loop of links
}

} // namespace

bool StdFileSystem::writeReplacing(const std::string& path, const std::string& bytes)
{
    const auto target = finalTarget(path);
    if (path.empty() || !target)
        return false;
    struct stat old {};
    const bool exists = ::stat(target->c_str(), &old) == 0;
    if (exists) {
        // Only a plain file is replaced, and only one the kernel would let us write in place:
        // a file the player made read-only stays as it is.
        if (!S_ISREG(old.st_mode))
            return false;
        const int probe = ::open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0)
            return false;
        ::close(probe);
    }
    std::string temp = *target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    mode_t mode = old.st_mode & 07777;
    if (exists) {
        // The new file keeps the old one's owner where we may give it (as root); chown before
        // chmod, since a change of owner clears the set-id bits.
        [[maybe_unused]] const int kept = ::fchown(fd, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temp.c_str(), target->c_str()) != 0) {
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
    // A mount table of a megabyte is thousands of mounts: more than a player browses.
    if (const auto mounts = read("/proc/self/mounts", 1 << 20)) {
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

#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

FileBytes failed(const char* why) { return {std::nullopt, why}; }

} // namespace

int openRegularFile(const std::string& path, std::string& failure)
{
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failure = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failure = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        failure = std::strerror(EISDIR);
    else if (!S_ISREG(st.st_mode))
        failure = "not a regular file";
    else
        return fd;
    ::close(fd);
    return -1;
}

namespace {

/// The content of the regular file at `path` up to `limit` bytes; a longer one is refused, or
/// with `cut` given as its first `limit` bytes.
FileBytes readUpTo(const std::string& path, std::size_t limit, bool cut)
{
    std::string why;
    const Descriptor file(openRegularFile(path, why));
    if (file.get() < 0)
        return {std::nullopt, why};
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return failed(std::strerror(errno));
    // The size is only a hint: files under /proc say 0 and still have content.
    if (!cut && st.st_size > 0 && static_cast<std::size_t>(st.st_size) > limit)
        return failed(std::strerror(EFBIG));
    std::string bytes;
    bytes.resize(std::min(limit, static_cast<std::size_t>(st.st_size)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                break;
            bytes.resize(std::min(limit + 1, std::max<std::size_t>(used * 2, 4096)));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(std::strerror(errno));
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    if (used > limit && !cut)
        return failed(std::strerror(EFBIG));
    bytes.resize(std::min(used, limit));
    return {std::move(bytes), {}};
}

} // namespace

FileBytes readRegularFile(const std::string& path, std::size_t limit) { return readUpTo(path, limit, false); }

FileBytes readRegularFileStart(const std::string& path, std::size_t limit) { return readUpTo(path, limit, true); }

} // namespace fern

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

FileBytes readRegularFile(const std::string& path, std::size_t limit)
{
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one for ever.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return failed(std::strerror(errno));
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return failed(std::strerror(errno));
    if (S_ISDIR(st.st_mode))
        return failed(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode))
        return failed("not a regular file");
    // The size is only a hint: files under /proc say 0 and still have content.
    if (st.st_size > 0 && static_cast<std::size_t>(st.st_size) > limit)
        return failed(std::strerror(EFBIG));
    std::string bytes;
    bytes.resize(std::min(limit, static_cast<std::size_t>(st.st_size)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > limit)
                return failed(std::strerror(EFBIG));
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
    if (used > limit)
        return failed(std::strerror(EFBIG));
    bytes.resize(used);
    return {std::move(bytes), {}};
}

} // namespace fern

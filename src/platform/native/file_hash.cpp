#include "platform/native/file_hash.h"

#include "platform/regular_file.h"

#include <array>
#include <cerrno>

#include <unistd.h>

namespace fern {

std::optional<FileHash> hashFile(const std::string& path, QCryptographicHash::Algorithm algorithm)
{
    // Opened as our own files are: a FIFO put in the file's place must not hold the caller for ever.
    std::string failure;
    const int fd = openRegularFile(path, failure);
    if (fd < 0)
        return std::nullopt;
    QCryptographicHash hash(algorithm);
    std::array<char, 1 << 16> block;
    FileHash result;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), block.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        hash.addData(QByteArrayView(block.data(), n));
        result.size += static_cast<std::uintmax_t>(n);
    }
    ::close(fd);
    result.hex = hash.result().toHex().toStdString();
    return result;
}

std::string hashBytes(std::string_view bytes, QCryptographicHash::Algorithm algorithm)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), algorithm)
        .toHex()
        .toStdString();
}

} // namespace fern

#pragma once

#include <QCryptographicHash>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fern {

/// A file's digest in lower-case hex, and the number of bytes it was taken over.
struct FileHash {
    std::string hex;
    std::uintmax_t size = 0;
};

/// The digest of the regular file at `path` (the file system's bytes), read in blocks of 64 KB;
/// nothing when it cannot be opened, is no regular file (a FIFO is refused without waiting on it)
/// or a read fails.
std::optional<FileHash> hashFile(const std::string& path, QCryptographicHash::Algorithm algorithm);

/// The digest of `bytes` in lower-case hex (the game library's SHA1 of an archive's unpacked entry).
std::string hashBytes(std::string_view bytes, QCryptographicHash::Algorithm algorithm);

} // namespace fern

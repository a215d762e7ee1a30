#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace fern {

/// What reading one of the program's own files gave: its bytes, or why there are none.
struct FileBytes {
    std::optional<std::string> bytes;
    std::string failure; ///< empty when the bytes are there: "Is a directory", "File too large" …
};

/// The whole content of the regular file at `path` (links followed) when it holds at most `limit`
/// bytes. A FIFO, a device, a directory or a socket is refused without waiting on it: the file is
/// opened without blocking and checked on its open descriptor, so nothing can swap it in between.
/// A read error (a link to /proc/self/mem) is a failure too. Never throws but for memory.
FileBytes readRegularFile(const std::string& path, std::size_t limit);

/// The first `limit` bytes of the regular file at `path` (all of it when it is shorter), refused
/// as readRegularFile refuses what is no regular file.
FileBytes readRegularFileStart(const std::string& path, std::size_t limit);

/// Opens the regular file at `path` (links followed) for reading as readRegularFile does: without
/// waiting on a FIFO, and checked on the open descriptor. The descriptor, which the caller closes,
/// or -1 with the reason in `failure`.
int openRegularFile(const std::string& path, std::string& failure);

} // namespace fern

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fern {

struct DirEntry {
    enum class Kind { File, Directory, Other };
    std::string name; ///< the file system's bytes
    Kind kind;        ///< after following a link; a broken link is Other
};

/// The file system as the program uses it. Paths are the file system's bytes.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    /// True when `path` is an ordinary file (links followed).
    virtual bool isFile(const std::string& path) const = 0;
    /// True when `path` is a directory (links followed).
    virtual bool isDirectory(const std::string& path) const = 0;
    /// The whole content of the regular file at `path` (links followed) when it holds at most
    /// `limit` bytes; nothing when it cannot be opened or read, is larger, or is no regular file
    /// (a FIFO or a device is refused without waiting on it). Never throws but for memory.
    virtual std::optional<std::string> read(const std::string& path, std::size_t limit) const = 0;
    /// The first `limit` bytes of the regular file at `path` (all of it when shorter), refused as
    /// `read` refuses what is no regular file: for a file of which only the beginning counts.
    virtual std::optional<std::string> readStart(const std::string& path, std::size_t limit) const = 0;
    /// Replaces the file whole: the bytes are written to a new file beside it, which is then
    /// renamed over it, so a crash or a full disk leaves the old file. A symbolic link is written
    /// through: the file at the end of its chain is replaced (or, for a dangling link, created)
    /// and the link stays. A file this user may not write in place (read-only) or that is no plain
    /// file is left untouched. False on failure.
    virtual bool writeReplacing(const std::string& path, const std::string& bytes) = 0;
    /// The entries of a directory in no particular order, or nothing when it cannot be read.
    virtual std::optional<std::vector<DirEntry>> list(const std::string& directory) const = 0;
    /// The places a player starts browsing from: the root, the home folder, then the mounted
    /// removable and data volumes.
    virtual std::vector<std::string> volumes() const = 0;
};

} // namespace fern

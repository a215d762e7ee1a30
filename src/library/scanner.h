#pragma once

#include "library/game_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fern::library {

/// A game file found by a scan. Paths are the file system's bytes.
struct ScannedGame {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t modified = 0; ///< modification time, nanoseconds since the epoch
    GameKind kind = GameKind::Cartridge;
    std::string entryName; ///< the archive entry openMSX loads; empty for a plain or gzipped file
    bool savesLost = false;
    std::string sha1; ///< of the bytes openMSX loads, lower-case hex
};

/// A file or folder that could not be read, and why.
struct UnreadableFile {
    std::string path;
    std::string reason;
};

struct ScanResult {
    std::vector<ScannedGame> games;         ///< in order of path
    std::vector<UnreadableFile> unreadable; ///< in order of path
};

/// The lower-case hex SHA1 of some bytes.
using Sha1 = std::function<std::string(std::string_view bytes)>;

/// A file larger than this is not read: no cartridge, disk or zip of one comes near it.
inline constexpr std::size_t kMaxGameFileBytes = 64u << 20;

/// Walks `folders` recursively and judges every file with a game's name (examineGameFile), hashing
/// the bytes openMSX loads with `sha1` on `threads` threads. Only regular files are opened (links
/// followed; a FIFO, device or socket is named unreadable without being opened); a folder reached
/// again through a link is not walked twice. A file or folder that cannot be read is counted with
/// its reason and the scan goes on. Blocks until done: the caller runs it off the window's thread.
/// `threads` 0 means one per core of the machine.
ScanResult scanFolders(const std::vector<std::string>& folders, const Sha1& sha1, unsigned threads = 0);

} // namespace fern::library

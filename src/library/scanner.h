#pragma once

#include "library/game_file.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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

/// A file with a game's name that a walk found, before it is read.
struct FoundFile {
    std::string path;
    std::uintmax_t size = 0;
    std::int64_t modified = 0; ///< nanoseconds since the epoch, as the walk saw it before any read
};

/// What a walk found without reading a file.
struct WalkResult {
    std::vector<FoundFile> files;             ///< regular files with a game's name, in walk order
    std::vector<UnreadableFile> unreadable;   ///< files and folders that could not be looked at
    std::vector<std::string> unwalkedFolders; ///< folders whose content could not be listed, given ones too
};

/// Walks `folders` recursively without opening a file: names are bytes, links are followed with
/// stat, a folder reached again through a link is walked once, and a FIFO, device or socket with a
/// game's name is named unreadable.
WalkResult walkFolders(const std::vector<std::string>& folders);

/// One found file after it was read.
struct JudgedFile {
    bool judged = false;     ///< false when a cancel came first
    std::optional<ScannedGame> game;
    std::string reason;      ///< why it cannot be played; empty for a game
    std::string note;        ///< what `inspect` said of the game
};

/// Looks at a game and the bytes openMSX loads, on a worker thread; its answer is the game's note.
using Inspect = std::function<std::string(const ScannedGame& game, std::string_view payload)>;

/// Reads, judges (examineGameFile) and hashes `files` on `threads` threads (0: one per core).
/// Once `cancel` is set no further file is read. The size and time kept are the walk's, taken
/// before the read, so a file changed meanwhile is read again at the next scan.
std::vector<JudgedFile> judgeFiles(std::span<const FoundFile> files, const Sha1& sha1, unsigned threads = 0,
                                   const std::atomic<bool>* cancel = nullptr, const Inspect& inspect = {});

/// Walks `folders` recursively and judges every file with a game's name (examineGameFile), hashing
/// the bytes openMSX loads with `sha1` on `threads` threads. Only regular files are opened (links
/// followed; a FIFO, device or socket is named unreadable without being opened); a folder reached
/// again through a link is not walked twice. A file or folder that cannot be read is counted with
/// its reason and the scan goes on. Blocks until done: the caller runs it off the window's thread.
/// `threads` 0 means one per core of the machine.
ScanResult scanFolders(const std::vector<std::string>& folders, const Sha1& sha1, unsigned threads = 0);

} // namespace fern::library

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fern::library {

enum class GameKind { Cartridge, Disk };

/// A file larger than this is not read: no cartridge, disk or zip of one comes near it.
inline constexpr std::size_t kMaxGameFileBytes = 64u << 20;

/// The largest archive entry that is unpacked to be hashed: a zip bomb's entry is refused unread.
inline constexpr std::size_t kMaxEntryBytes = 8u << 20;

/// The kind of a game file told by its name alone (any letter case): a cartridge or disk
/// extension, or either with ".gz" after it. Nothing for a zip (its first entry decides) and for
/// any other file.
std::optional<GameKind> gameKindOfName(std::string_view fileName);

/// Whether the name ends in ".zip" (any letter case): a game only if its first entry is one.
bool isZipName(std::string_view fileName);

/// What a file is to the library, told from its name and its bytes.
struct GameFile {
    enum class Verdict { NotAGame, Game, Unreadable };
    Verdict verdict = Verdict::NotAGame;
    GameKind kind = GameKind::Cartridge;
    std::string entryName; ///< the archive entry openMSX loads; empty for a plain or gzipped file
    std::string payload;   ///< the bytes openMSX loads (unpacked), which identify the game
    bool savesLost = false; ///< a zipped disk: openMSX cannot write a game's saves back into it
    std::string reason;     ///< why an unreadable file cannot be played
};

/// Judges the file `fileName` whose whole content is `bytes`, as openMSX would load it: a plain
/// cartridge or disk as it is, a ".gz" unpacked, a zip by its first entry only, which must have a
/// game's extension and be deflate-compressed (openMSX refuses a stored one). An entry or a gzipped
/// file over kMaxEntryBytes, an empty file, a damaged or encrypted archive is unreadable, with the
/// reason. Never throws but for memory.
GameFile examineGameFile(std::string_view fileName, std::string_view bytes);

/// The file at `path` as openMSX loads it, the one way everything that looks into a cartridge reads
/// it: read as a regular file of at most `limit` bytes (a FIFO or device is refused unopened) and
/// judged by examineGameFile, so an archive's payload is the entry openMSX loads. A file without a
/// game's name is NotAGame with its whole bytes as the payload (openMSX loads it as it is); a file
/// that cannot be read is Unreadable with the reason. Never throws but for memory.
GameFile loadGameFile(const std::string& path, std::size_t limit);

} // namespace fern::library

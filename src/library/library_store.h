#pragma once

#include "library/game_file.h"
#include "library/scanner.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fern {
class SoftwareDatabase;
}

namespace fern::library {

/// A folder of the player's collection. Paths are the file system's bytes.
struct LibraryFolder {
    std::string path;
    bool missing = false; ///< gone at the last scan: its games are kept, greyed and not playable
};

/// One row of the library: a game file, or every disk of a set of disks in one folder.
struct LibraryGame {
    std::int64_t id = 0;         ///< the file's row in the library file; stable while the file is followed
    std::string path;            ///< bytes; for a set, its first disk
    std::string fileName;        ///< the path's last part, bytes
    GameKind kind = GameKind::Cartridge;
    std::string entryName;       ///< the archive entry openMSX loads; empty for a plain or gzipped file
    bool savesLost = false;      ///< a zipped disk
    std::string sha1;            ///< of the bytes openMSX loads, lower-case hex
    std::string title;           ///< from the software database, else the dump-set name, else the name
    std::string company;
    std::string year;
    std::string mapper;          ///< a cartridge's mapper type (database, else guessed over 32 KB); empty for a disk
    bool inSoftwareDatabase = false;
    std::string gameName;        ///< the Brain record's Gamename whose Mediumname is the file's name
    std::string cover;           ///< that record's cover picture, a path; empty when none
    std::vector<std::string> setPaths; ///< a set's disks in order (first = path); empty for one file
    bool copy = false;           ///< another file of the library has the same SHA1
    bool missing = false;        ///< its folder or the file has gone: not playable
    /// What was played (library/play_history.h); the store itself leaves them at zero.
    std::int64_t lastPlayed = 0;    ///< seconds since the epoch; 0: never
    std::int64_t lastLaunch = 0;    ///< the order of the launches: newest is highest; 0: never
    int timesPlayed = 0;
    std::int64_t secondsPlayed = 0;
    bool favourite = false;
    std::size_t saveStates = 0;  ///< the launcher's save states of the file in openMSX's folder
};

/// What the Brain knows of a file name: its record's Gamename and cover.
struct BrainEntry {
    std::string gameName;
    std::string cover;
};
using BrainByMediumName = std::function<std::optional<BrainEntry>(const std::string& fileName)>;

/// How far a scan has come.
struct ScanProgress {
    std::size_t done = 0;
    std::size_t total = 0;
};

/// The library's file, MSXDATA/library.db (SQLite): the folders, and the files found in them with
/// path, size, modification time, SHA1 and identity. Safe against a kill at any moment; two
/// launchers on one file both work. Not thread-safe: one object per thread.
class LibraryStore {
public:
    struct Opened {
        std::unique_ptr<LibraryStore> store;
        /// Set when the file was damaged: where it was moved aside (the player is told once).
        std::string damagedMovedTo;
        /// Set when the file could not be opened or created at all (read-only folder, full disk):
        /// the library then lives in memory for this run, and this says why.
        std::string problem;
    };
    static Opened open(const std::string& path);
    ~LibraryStore();
    /// What went wrong with the file since it was opened (it could not be written, read or
    /// scanned), the latest; empty while all is well. After a write failed, the library lives in
    /// memory with what the file held.
    std::string problem() const;

    std::vector<LibraryFolder> folders() const;
    /// False when the folder is already there.
    bool addFolder(const std::string& path);
    void removeFolder(const std::string& path);

    /// Every row, disks of a set merged, copies marked.
    std::vector<LibraryGame> games() const;
    /// What the last scan could not read, with the reasons.
    std::vector<UnreadableFile> unreadable() const;

    /// Walks every folder, reading and hashing only files whose path, size or time changed; a file
    /// that moved is recognised by its SHA1 and keeps its row. Identity from `database` (may be
    /// null) and `brain`. Stores progress as it goes, so a scan killed midway goes on from there.
    /// `cancel` stops it early. Runs off the window's thread.
    void rescan(const Sha1& sha1, SoftwareDatabase* database, const BrainByMediumName& brain,
                const std::function<void(ScanProgress)>& progress, const std::atomic<bool>& cancel);

private:
    LibraryStore();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace fern::library

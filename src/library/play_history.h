#pragma once

// What was played: every launch with its media and time, how long each ran, and the player's
// favourites, kept in tables of their own in the library's file (MSXDATA/library.db).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fern::library {

/// A game file as a launch used it. The history follows it by path, size and time, and knows it
/// again by its SHA1 after a move.
struct PlayedMedium {
    std::string path; ///< the file system's bytes
    std::uintmax_t size = 0;
    std::int64_t modified = 0; ///< modification time, nanoseconds since the epoch
    std::string sha1;          ///< of the bytes openMSX loads, lower-case hex; empty when unknown
    /// The library's own row of the file (LibraryGame::id); 0 when the library does not know it.
    std::int64_t libraryId = 0;
};

/// What the history knows of one game file.
struct PlayStats {
    std::string path; ///< where the file was last seen
    std::int64_t libraryId = 0;
    std::string sha1;
    /// When it was last launched (seconds since the epoch, as the clock said then); 0: never.
    std::int64_t lastPlayed = 0;
    int timesPlayed = 0;
    std::int64_t secondsPlayed = 0;
    bool favourite = false;
};

/// A failure to read or write the history (a full disk, a file another program locks too long).
class HistoryFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The history in the library's file. Each record is one transaction written through to the
/// disk before it returns, so a kill at any moment loses nothing recorded before it; two launchers
/// may record into one file at once. Not thread-safe: one object per thread, off the window's.
class PlayHistory {
public:
    /// A launch whose emulator failed within this time was not played.
    static constexpr std::chrono::milliseconds FailedStartWithin{3000};

    struct Opened {
        std::unique_ptr<PlayHistory> history; ///< null only when `problem` is set
        /// Set when the file was damaged: where it was moved aside (the player is told once); the
        /// history starts anew.
        std::string damagedMovedTo;
        /// Set when the file could not be opened or made at all: why.
        std::string problem;
    };
    /// Opens the file at `path`, making it and its tables when they are not there.
    static Opened open(const std::string& path);
    ~PlayHistory();

    /// Records a launch, begun at `startedAt` (seconds since the epoch), of `media`; its number for
    /// `ended`. Throws HistoryFailure.
    std::int64_t launched(const std::vector<PlayedMedium>& media, std::int64_t startedAt);
    /// The launch's emulator ended after running `run`; a launch that `failed` within
    /// FailedStartWithin is not counted as played. Throws HistoryFailure.
    void ended(std::int64_t launch, std::chrono::milliseconds run, bool failed);
    /// Marks or unmarks the file as a favourite. Throws HistoryFailure.
    void setFavourite(const PlayedMedium& medium, bool favourite);

    /// Every file the history knows (played or starred), most recently launched first, then the
    /// rest. Throws HistoryFailure.
    std::vector<PlayStats> files() const;
    /// The `count` files launched last and played, newest first. Throws HistoryFailure.
    std::vector<PlayStats> recent(std::size_t count = 10) const;

private:
    PlayHistory();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace fern::library

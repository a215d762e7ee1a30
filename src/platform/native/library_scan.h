#pragma once

// The library's scan as the window starts it on a worker thread: the store opened, SHA1 from Qt's
// hashing, and what the window shows read back.

#include "library/library_store.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace fern {

class SoftwareDatabase;

/// What the library window shows after a scan.
struct LibraryScanResult {
    std::vector<library::LibraryFolder> folders;
    std::vector<library::LibraryGame> games;
    std::vector<library::UnreadableFile> unreadable;
    std::string damagedMovedTo; ///< where a damaged library file was moved (tell the player once)
    std::string problem;        ///< why the library lives in memory this run; empty while all is well
};

/// The library's SHA1: Qt's, in lower-case hex.
library::Sha1 librarySha1();

/// Opens the library file `path` (MSXDATA/library.db), adds `newFolders` to its folders, rescans
/// every folder and reads back what the window shows. Blocks for the whole scan: call it on a
/// worker thread, which then owns the store alone. `database` (may be null) must be ready before
/// (its state() asked on the window's thread) or used by no other thread meanwhile; `brain` and
/// `progress` are called on the worker thread, so `brain` answers from a copy of what it needs.
LibraryScanResult scanLibrary(const std::string& path, const std::vector<std::string>& newFolders,
                              SoftwareDatabase* database, const library::BrainByMediumName& brain,
                              const std::function<void(library::ScanProgress)>& progress,
                              const std::atomic<bool>& cancel);

} // namespace fern

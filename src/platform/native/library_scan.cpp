/*
 * Opens the library store at `path`, adds `newFolders`, rescans with Qt's SHA1, then reads back
 * folders, games, unreadable files, the damaged-file move and the problem.
 */
#include "platform/native/library_scan.h"

#include "platform/native/file_hash.h"

namespace fern {

library::Sha1 librarySha1()
{
    return [](std::string_view bytes) { return hashBytes(bytes, QCryptographicHash::Sha1); };
}

LibraryScanResult scanLibrary(const std::string& path, const std::vector<std::string>& newFolders,
                              SoftwareDatabase* database, const library::BrainByMediumName& brain,
                              const std::function<void(library::ScanProgress)>& progress,
                              const std::atomic<bool>& cancel)
{
    auto opened = library::LibraryStore::open(path);
    auto& store = *opened.store;
    for (const auto& folder : newFolders)
        store.addFolder(folder);
    store.rescan(librarySha1(), database, brain, progress, cancel);
    // Everything is read from the store while `opened` still holds it; only `damagedMovedTo` is
    // moved out.
    return {store.folders(), store.games(), store.unreadable(), std::move(opened.damagedMovedTo), store.problem()};
}

} // namespace fern

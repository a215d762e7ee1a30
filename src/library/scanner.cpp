/*
 * Finds game files under folders and then reads them in parallel. Walk makes a depth-first pass
 * using stat alone and collects regular files whose names look like games, along with the paths it
 * could not look at. judgeFiles spreads those files over threads; each file goes through judge,
 * which loads it, keeps the walk's size and time and hashes the loaded payload. scanFolders chains
 * the two and pairs their results by index, since judged[i] always belongs to walk.files[i].
 */
#include "library/scanner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/stat.h>

namespace fern::library {
namespace {

namespace fs = std::filesystem;

class Walk {
public:
    WalkResult result;

    void folder(const std::string& path)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return unwalked(path, std::strerror(errno));
        if (!S_ISDIR(st.st_mode))
            return unwalked(path, "not a folder");
        // A folder is known by its device and inode, so a link back up the tree is walked once.
        if (!m_seen.insert({st.st_dev, st.st_ino}).second)
            return;
        std::error_code error;
        fs::directory_iterator it(path, error);
        if (error)
            return unwalked(path, error.message());
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            names.push_back(it->path().filename().native());
        }
        if (error)
            unwalked(path, error.message());
        // Names are sorted bytewise, so the order of found files does not depend on the order the
        // directory lists them in.
        std::sort(names.begin(), names.end());
        // A separator is added only when missing: "/games" and "/games/" both give "/games/a.rom"
        // for "a.rom".
        for (const auto& name : names)
            entry((path.ends_with('/') ? path : path + '/') + name, name);
    }

private:
    std::set<std::pair<dev_t, ino_t>> m_seen;

    void fail(const std::string& path, std::string reason) { result.unreadable.push_back({path, std::move(reason)}); }
    void unwalked(const std::string& path, std::string reason)
    {
        result.unwalkedFolders.push_back(path);
        fail(path, std::move(reason));
    }

    void entry(const std::string& path, const std::string& name)
    {
        // The name is checked before stat, so a broken or unreadable entry is reported only when
        // it would have been a game; folders are entered whatever their name.
        const bool gameName = gameKindOfName(name) || isZipName(name);
        struct stat st {};
        // stat follows links without opening anything, so a FIFO cannot hold the walk.
        if (::stat(path.c_str(), &st) != 0) {
            if (gameName)
                fail(path, std::strerror(errno));
            return;
        }
        if (S_ISDIR(st.st_mode))
            return folder(path);
        if (!gameName)
            return;
        if (!S_ISREG(st.st_mode))
            return fail(path, S_ISFIFO(st.st_mode)                          ? "a FIFO, not a regular file"
                              : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device, not a regular file"
                              : S_ISSOCK(st.st_mode)                       ? "a socket, not a regular file"
                                                                           : "not a regular file");
        // The time becomes whole nanoseconds: tv_sec 2 and tv_nsec 5 give 2000000005.
        result.files.push_back({path, static_cast<std::uintmax_t>(st.st_size),
                                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec});
    }
};

JudgedFile judge(const FoundFile& found, const Sha1& sha1, const Inspect& inspect)
{
    JudgedFile judged;
    judged.judged = true;
    auto file = loadGameFile(found.path, kMaxGameFileBytes);
    // Only an Unreadable verdict carries a reason; any other verdict that is not a game leaves the
    // reason empty, and scanFolders then drops the file without listing it.
    if (file.verdict == GameFile::Verdict::Unreadable)
        judged.reason = std::move(file.reason);
    if (file.verdict != GameFile::Verdict::Game)
        return judged;
    auto& game = judged.game.emplace();
    game.path = found.path;
    game.size = found.size;
    game.modified = found.modified;
    game.kind = file.kind;
    game.entryName = std::move(file.entryName);
    game.savesLost = file.savesLost;
    // The hash is of the payload loadGameFile returned, not of the file on disk as a whole.
    game.sha1 = sha1(file.payload);
    if (inspect)
        judged.note = inspect(game, file.payload);
    return judged;
}

} // namespace

WalkResult walkFolders(const std::vector<std::string>& folders)
{
    Walk walk;
    for (const auto& folder : folders)
        walk.folder(folder);
    return std::move(walk.result);
}

std::vector<JudgedFile> judgeFiles(std::span<const FoundFile> files, const Sha1& sha1, unsigned threads,
                                   const std::atomic<bool>* cancel, const Inspect& inspect)
{
    std::vector<JudgedFile> judged(files.size());
    // fetch_add hands out each index once, so every slot of judged is written by one thread only;
    // cancel is checked before each claim, and files never claimed keep judged false.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (!cancel || !*cancel) && (i = next.fetch_add(1)) < files.size();)
            judged[i] = judge(files[i], sha1, inspect);
    };
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // The thread count is capped by the file count: 8 threads for 3 files gives 3 (two in the pool
    // plus the caller), and 0 files still gives 1, the caller alone.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(files.size(), 1)));
    std::vector<std::jthread> pool;
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    // Clearing the pool joins every jthread, so all writes to judged are finished before it is
    // returned.
    pool.clear();
    return judged;
}

ScanResult scanFolders(const std::vector<std::string>& folders, const Sha1& sha1, unsigned threads)
{
    auto walk = walkFolders(folders);
    auto judged = judgeFiles(walk.files, sha1, threads);
    ScanResult result;
    result.unreadable = std::move(walk.unreadable);
    // Entries whose judging was cancelled have neither a game nor a reason and so appear in
    // neither list.
    for (std::size_t i = 0; i < judged.size(); ++i) {
        if (judged[i].game)
            result.games.push_back(std::move(*judged[i].game));
        else if (!judged[i].reason.empty())
            result.unreadable.push_back({walk.files[i].path, std::move(judged[i].reason)});
    }
    // Sorting is needed because unreadable mixes the walk's entries with those found while
    // reading.
    const auto byPath = [](const auto& a, const auto& b) { return a.path < b.path; };
    std::sort(result.games.begin(), result.games.end(), byPath);
    std::sort(result.unreadable.begin(), result.unreadable.end(), byPath);
    return result;
}

} // namespace fern::library

#include "library/scanner.h"

#include "platform/regular_file.h"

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

struct Found {
    std::string path;
    struct stat st {};
};

// One file's outcome, filled by whichever thread judged it.
struct Judged {
    bool game = false;
    ScannedGame scanned;
    std::string reason; ///< empty for a game or a file that is none
};

class Walk {
public:
    std::vector<Found> files;
    std::vector<UnreadableFile> unreadable;

    void folder(const std::string& path)
    {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0)
            return fail(path, std::strerror(errno));
        if (!S_ISDIR(st.st_mode))
            return fail(path, "not a folder");
        // A folder is known by its device and inode, so a link back up the tree is walked once.
        if (!m_seen.insert({st.st_dev, st.st_ino}).second)
            return;
        std::error_code error;
        fs::directory_iterator it(path, error);
        if (error)
            return fail(path, error.message());
        std::vector<std::string> names;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            names.push_back(it->path().filename().native());
        }
        if (error)
            fail(path, error.message());
        std::sort(names.begin(), names.end());
        for (const auto& name : names)
            entry((path.ends_with('/') ? path : path + '/') + name, name);
    }

private:
    std::set<std::pair<dev_t, ino_t>> m_seen;

    void fail(const std::string& path, std::string reason) { unreadable.push_back({path, std::move(reason)}); }

    void entry(const std::string& path, const std::string& name)
    {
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
        files.push_back({path, st});
    }
};

Judged judge(const Found& found, const Sha1& sha1)
{
    Judged judged;
    const auto bytes = readRegularFile(found.path, kMaxGameFileBytes);
    if (!bytes.bytes) {
        judged.reason = bytes.failure;
        return judged;
    }
    const std::string_view name = std::string_view(found.path).substr(found.path.rfind('/') + 1);
    auto file = examineGameFile(name, *bytes.bytes);
    if (file.verdict == GameFile::Verdict::Unreadable)
        judged.reason = std::move(file.reason);
    if (file.verdict != GameFile::Verdict::Game)
        return judged;
    judged.game = true;
    auto& game = judged.scanned;
    game.path = found.path;
    game.size = static_cast<std::uintmax_t>(found.st.st_size);
    game.modified = static_cast<std::int64_t>(found.st.st_mtim.tv_sec) * 1'000'000'000 + found.st.st_mtim.tv_nsec;
    game.kind = file.kind;
    game.entryName = std::move(file.entryName);
    game.savesLost = file.savesLost;
    game.sha1 = sha1(file.payload);
    return judged;
}

} // namespace

ScanResult scanFolders(const std::vector<std::string>& folders, const Sha1& sha1, unsigned threads)
{
    Walk walk;
    for (const auto& folder : folders)
        walk.folder(folder);

    std::vector<Judged> judged(walk.files.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < walk.files.size();)
            judged[i] = judge(walk.files[i], sha1);
    };
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> pool;
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    pool.clear();

    ScanResult result;
    result.unreadable = std::move(walk.unreadable);
    for (std::size_t i = 0; i < judged.size(); ++i) {
        if (judged[i].game)
            result.games.push_back(std::move(judged[i].scanned));
        else if (!judged[i].reason.empty())
            result.unreadable.push_back({walk.files[i].path, std::move(judged[i].reason)});
    }
    const auto byPath = [](const auto& a, const auto& b) { return a.path < b.path; };
    std::sort(result.games.begin(), result.games.end(), byPath);
    std::sort(result.unreadable.begin(), result.unreadable.end(), byPath);
    return result;
}

} // namespace fern::library

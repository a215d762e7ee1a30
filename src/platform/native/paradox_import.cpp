#include "platform/native/paradox_import.h"

#include "brain/sqlite_game_table.h"
#include "core/error.h"

#include "platform/native/data_folder.h"
#include "platform/native/paradox_wire.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The old table is only ever read, linked to its kept name and then replaced by a rename, so a kill
// at any moment leaves either the old table (imported again at the next start) or the new one.

extern char** environ;

namespace fern {

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

/// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

/// Whether the file at `path` is a regular file whose first bytes are a Paradox table's header
/// (record size, header size in 2 KB steps, a data table's file type, a valid block size).
bool isParadoxTable(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    unsigned char head[16] = {};
    if (::read(fd.get(), head, sizeof head) < 6 || std::memcmp(head, "SQLite format 3", 16) == 0)
        return false;
    const unsigned recordSize = head[0] | head[1] << 8;
    const unsigned headerSize = head[2] | head[3] << 8;
    const unsigned fileType = head[4];
    const unsigned blockKb = head[5];
    // pxlib's pxfFileTypIndexDB and pxfFileTypNonIndexDB: a keyed table and a heap.
    constexpr unsigned Keyed = 0, Heap = 2;
    const bool blockSize = blockKb == 1 || blockKb == 2 || blockKb == 3 || blockKb == 4 || blockKb == 8 ||
                           blockKb == 16 || blockKb == 32;
    return recordSize > 0 && headerSize > 0 && headerSize % 0x800 == 0 && (fileType == Keyed || fileType == Heap) &&
           blockSize;
}

/// What running the reader program gave.
struct ReaderRun {
    enum class Outcome {
        Output,      ///< it ended by itself: `output` is all it wrote
        Unfinished,  ///< it took too long, wrote far too much or was ended by a signal
        CannotStart, ///< it could not be started or gave up before reading: `why` says why
    };
    Outcome outcome = Outcome::CannotStart;
    std::string output;
    std::string why;
};

/// Runs `reader` on the table at `path` (no shell between), reading what it writes until it ends;
/// ends it when it stays silent or runs longer than the limits allow or writes more than `most`.
ReaderRun runReader(const std::string& reader, const std::string& path, const ReaderLimits& limits, std::size_t most)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {ReaderRun::Outcome::CannotStart, {}, std::strerror(errno)};
    const Descriptor readEnd(pipe[0]);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    // Descriptors the launcher holds open without close-on-exec are not the reader's business.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    std::string program = reader;
    std::string table = path;
    char* arguments[] = {program.data(), table.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, reader.c_str(), &actions, nullptr, arguments, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // Now only the reader holds the write end: its end is the end of the output.
    ::close(pipe[1]);
    if (spawned != 0)
        return {ReaderRun::Outcome::CannotStart, {}, reader + ": " + std::strerror(spawned)};

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    auto heard = started;
    ReaderRun run{ReaderRun::Outcome::Output, {}, {}};
    char buffer[1 << 16];
    for (;;) {
        const auto now = Clock::now();
        const auto left = std::min(heard + limits.silence, started + limits.total) - now;
        pollfd wait{readEnd.get(), POLLIN, 0};
        const int ready = left.count() > 0
                              ? ::poll(&wait, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()))
                              : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        const ssize_t got = ready > 0 ? ::read(readEnd.get(), buffer, sizeof buffer) : -1;
        if (got < 0 && ready > 0 && errno == EINTR)
            continue;
        if (got <= 0 || run.output.size() + static_cast<std::size_t>(got) > most) {
            if (got != 0) {
                ::kill(pid, SIGKILL);
                run.outcome = ReaderRun::Outcome::Unfinished;
            }
            break;
        }
        run.output.append(buffer, static_cast<std::size_t>(got));
        heard = Clock::now();
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (run.outcome == ReaderRun::Outcome::Output && WIFSIGNALED(status))
        run.outcome = ReaderRun::Outcome::Unfinished;
    else if (run.outcome == ReaderRun::Outcome::Output && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        run = {ReaderRun::Outcome::CannotStart, {}, reader + " ended with " + std::to_string(WEXITSTATUS(status))};
    return run;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

/// Gives `from` the name `to` as well; never replaces another file of that name.
void linkTo(const std::string& from, const std::string& to)
{
    if (sameFile(from, to))
        return; // done before an earlier import was cut short
    if (::link(from.c_str(), to.c_str()) != 0)
        throw cannotCreateFile(to);
}

void sync(const std::string& path, int flags)
{
    const Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw Error("Cannot write " + path + ": " + std::strerror(errno));
}

/// The names in `folder` of the old table's other files: the table's name with another extension
/// of a Paradox table (.PX, .Xnn, .Ynn, .VAL, .MB), in any letter case.
std::vector<std::string> companionsOf(const std::string& folder, const std::string& table)
{
    const std::string stem = lowered(table.substr(0, table.rfind('.'))) + ".";
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        const std::string low = lowered(name);
        if (low.size() <= stem.size() || low.compare(0, stem.size(), stem) != 0)
            continue;
        const std::string extension = low.substr(stem.size());
        const bool index = extension.size() == 3 && (extension[0] == 'x' || extension[0] == 'y') &&
                           std::isalnum(static_cast<unsigned char>(extension[1])) &&
                           std::isalnum(static_cast<unsigned char>(extension[2]));
        if (index || extension == "px" || extension == "val" || extension == "mb")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// "paradox-", "paradox2-" … for a table imported; "paradox-damaged-", "paradox2-damaged-" … for
/// one put aside.
std::string prefixNumber(int n, bool damaged)
{
    return (n == 1 ? std::string("paradox-") : "paradox" + std::to_string(n) + "-") + (damaged ? "damaged-" : "");
}

/// The first prefix: the one under which the table is kept already (an import cut short), else
/// the first one under which none of `names` is taken.
std::string keptPrefix(const std::string& folder, const std::string& table, const std::vector<std::string>& names,
                       bool damaged)
{
    constexpr int Tries = 100;
    for (int n = 1; n <= Tries; ++n)
        if (sameFile(folder + table, folder + prefixNumber(n, damaged) + table))
            return prefixNumber(n, damaged);
    for (int n = 1;; ++n) {
        const std::string prefix = prefixNumber(n, damaged);
        if (std::none_of(names.begin(), names.end(), [&](const std::string& name) { return exists(folder + prefix + name); }))
            return prefix;
    }
}

/// Keeps the old table's files under their kept names and puts a new game table of `records` in
/// its place; a kill at any step leaves the old table (done again at the next start) or the new
/// one, and the old file under its kept name.
ImportedTable replaceTable(const std::string& tablePath, const std::vector<GameRecordTexts>& records, bool damaged,
                           const std::function<void(const char*)>& step)
{
    const std::size_t slash = tablePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : tablePath.substr(0, slash + 1);
    const std::string table = tablePath.substr(folder.size());
    const std::string folderToSync = folder.empty() ? std::string(".") : folder;
    const std::vector<std::string> companions = companionsOf(folder, table);
    std::vector<std::string> names = companions;
    names.insert(names.begin(), table);
    const std::string prefix = keptPrefix(folder, table, names, damaged);
    // An import cut short moved some companions already: they are kept too.
    for (const std::string& kept : companionsOf(folder, prefix + table))
        if (std::find(names.begin(), names.end(), kept.substr(prefix.size())) == names.end())
            names.push_back(kept.substr(prefix.size()));
    std::sort(names.begin() + 1, names.end());

    linkTo(tablePath, folder + prefix + table);
    for (const std::string& companion : companions) {
        linkTo(folder + companion, folder + prefix + companion);
        ::unlink((folder + companion).c_str());
    }
    sync(tablePath, O_RDONLY);
    sync(folderToSync, O_RDONLY | O_DIRECTORY);
    step("kept");

    const std::string temporary = importingName(tablePath);
    writeGameTable(temporary, records);
    step("written");
    if (::rename(temporary.c_str(), tablePath.c_str()) != 0)
        throw cannotCreateFile(tablePath);
    sync(folderToSync, O_RDONLY | O_DIRECTORY);
    step("replaced");

    ImportedTable imported{static_cast<int>(records.size()), folder, {}, damaged};
    for (const std::string& name : names)
        imported.keptFiles.push_back(prefix + name);
    return imported;
}

} // namespace

std::string importingName(const std::string& tablePath) { return tablePath + ".importing"; }

std::string paradoxReaderOf(const std::string& executableDir)
{
    return installedProgram(executableDir, ParadoxReaderName).value_or(executableDir + ParadoxReaderName);
}

ParadoxImport::ParadoxImport(std::string reader, ReaderLimits limits, std::function<void(const char*)> afterStep)
    : m_reader(std::move(reader)), m_limits(limits), m_afterStep(std::move(afterStep))
{
}

std::optional<ImportedTable> ParadoxImport::importParadox(const std::string& tablePath)
{
    const auto step = [this](const char* name) {
        if (m_afterStep)
            m_afterStep(name);
    };
    const std::string temporary = importingName(tablePath);
    // What an import cut short left: the new table was not complete, the old one is still there.
    std::remove(temporary.c_str());
    std::remove((temporary + "-journal").c_str());
    struct stat status {};
    if (!isParadoxTable(tablePath) || ::stat(tablePath.c_str(), &status) != 0)
        return std::nullopt;
    // A record's texts take at most four bytes of UTF-8 per byte of the file, and a few more for
    // their lengths: more than that is no reading of this table.
    const std::size_t most = 16 * static_cast<std::size_t>(status.st_size) + 4096;
    const ReaderRun run = runReader(m_reader, tablePath, m_limits, most);
    // A table whose reading does not finish is put aside, so that the next start does not wait
    // for it again.
    if (run.outcome == ReaderRun::Outcome::Unfinished)
        return replaceTable(tablePath, {}, true, step);
    if (run.outcome == ReaderRun::Outcome::CannotStart)
        throw Error("Cannot read the old Paradox table " + tablePath + ": " + run.why);
    const auto output = paradox::decodedOutput(run.output);
    switch (output.verdict) {
    case paradox::ReaderOutput::Verdict::Read:
        return replaceTable(tablePath, output.records, false, step);
    case paradox::ReaderOutput::Verdict::NotGameTable:
        throw Error(tablePath + " is not a game table");
    case paradox::ReaderOutput::Verdict::Damaged:
    case paradox::ReaderOutput::Verdict::Malformed:
        break;
    }
    throw Error(tablePath + " is a damaged Paradox table");
}

} // namespace fern

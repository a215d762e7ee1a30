/*
 * Moves all play-history work onto one worker thread. Each public call turns into a job queued
 * under m_mutex, and run() carries out the jobs one at a time in the order they were posted. The
 * history file is opened by the first job that needs it. From then on, only the worker touches
 * m_history, m_launches and the told-once flags. launched stores a pid's history row so that a
 * later ended can write how long that run lasted. The destructor lets the queue drain before the
 * thread is joined.
 */
#include "library/history_recorder.h"

#include "library/game_file.h"
#include "platform/regular_file.h"

#include <future>

#include <sys/stat.h>

namespace fern::library {

HistoryRecorder::HistoryRecorder(std::string path, Sha1 sha1, Tell tell, Recent recent, Clock now)
    : m_path(std::move(path)), m_sha1(std::move(sha1)), m_tell(std::move(tell)), m_recent(std::move(recent)),
      m_now(std::move(now)), m_thread([this] { run(); })
{
}

void HistoryRecorder::offerRecent()
{
    // Without a Recent callback there is no one to tell, so no job is queued.
    if (m_recent)
        post([this] { tellRecent(); });
}

HistoryRecorder::~HistoryRecorder()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the lock so the wait predicate in run() cannot miss the change.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

std::int64_t HistoryRecorder::wallClock()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void HistoryRecorder::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void HistoryRecorder::run()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Being woken with an empty queue can only mean stopping. Jobs still queued when
            // stopping is set are run first.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs outside the lock, so posting from other threads never waits for a slow job such as
        // hashing a disk.
        job();
    }
}

PlayHistory* HistoryRecorder::history()
{
    if (!m_opened) {
        // Set before opening, so an open that fails is neither retried nor told again on later
        // jobs. m_history may then stay null.
        m_opened = true;
        auto opened = PlayHistory::open(m_path);
        m_history = std::move(opened.history);
        if (!opened.damagedMovedTo.empty())
            m_tell("The play history in " + m_path + " was damaged. It was moved aside to " + opened.damagedMovedTo +
                   ", and the history starts anew.");
        if (!opened.problem.empty()) {
            // A failure to open counts as the one told failure, so later write failures stay
            // silent.
            m_failureTold = true;
            m_tell(opened.problem + "\n\nThe games are launched all the same; what is played is not kept.");
        }
    }
    return m_history.get();
}

void HistoryRecorder::record(const std::function<void()>& write)
{
    try {
        write();
    } catch (const HistoryFailure& failure) {
        if (!m_failureTold)
            m_tell(std::string(failure.what()) + "\n\nThe games are launched all the same; what is played is "
                                                  "not kept until this is mended.");
        m_failureTold = true;
    }
}

PlayedMedium HistoryRecorder::mediumOf(const std::string& path) const
{
    PlayedMedium medium;
    medium.path = path;
    struct stat st {};
    // If stat fails, size and modified keep their defaults. modified is in nanoseconds: seconds
    // times 1e9 plus the nanosecond part.
    if (::stat(path.c_str(), &st) == 0) {
        medium.size = static_cast<std::uintmax_t>(st.st_size);
        medium.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    }
    const FileBytes bytes = readRegularFile(path, kMaxGameFileBytes);
    if (bytes.bytes) {
        // When there is no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is the
        // name.
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        const GameFile game = examineGameFile(name, *bytes.bytes);
        // Only a file judged a game gets a SHA1. For a zip it is the hash of the unpacked first
        // entry, not of the archive.
        if (game.verdict == GameFile::Verdict::Game)
            medium.sha1 = m_sha1(game.payload);
    }
    return medium;
}

void HistoryRecorder::tellRecent()
{
    if (!m_recent || !history())
        return;
    std::vector<PlayStats> recent;
    try {
        recent = m_history->recent();
    } catch (const HistoryFailure&) {
        return; // the next record tells what is wrong
    }
    std::vector<RecentGame> games;
    for (const PlayStats& played : recent) {
        const std::string_view name = std::string_view(played.path).substr(played.path.rfind('/') + 1);
        auto kind = gameKindOfName(name);
        if (!kind) {
            // A zip is what its first entry is.
            const FileBytes bytes = readRegularFile(played.path, kMaxGameFileBytes);
            if (bytes.bytes)
                kind = examineGameFile(name, *bytes.bytes).kind;
        }
        // Each entry is marked true when it is a cartridge; a kind that cannot be told counts as a
        // cartridge.
        games.push_back({played.path, kind.value_or(GameKind::Cartridge) == GameKind::Cartridge});
    }
    m_recent(std::move(games));
}

void HistoryRecorder::launched(int pid, std::vector<std::string> media)
{
    // Both times are taken on the caller's thread at the call, so time spent waiting in the queue
    // does not shift them.
    const std::int64_t startedAt = m_now();
    const auto started = std::chrono::steady_clock::now();
    post([this, pid, media = std::move(media), startedAt, started] {
        // The pid is stored with id 0 before the history is opened. A later ended can then always
        // find and remove it, while id 0 marks a launch that was never written.
        m_launches[pid] = {0, started};
        PlayHistory* played = history();
        if (!played)
            return;
        std::vector<PlayedMedium> known;
        for (const std::string& path : media)
            known.push_back(mediumOf(path));
        record([&] { m_launches[pid].id = played->launched(known, startedAt); });
        tellRecent();
    });
}

void HistoryRecorder::ended(const Ended& ended)
{
    // The run's length from a clock that is never set back.
    const auto at = std::chrono::steady_clock::now();
    post([this, ended, at] {
        const auto launch = m_launches.find(ended.pid);
        if (launch == m_launches.end())
            return;
        const Launch run = launch->second;
        m_launches.erase(launch);
        // m_history is read directly: the launched job for this pid has already run history().
        if (run.id == 0 || !m_history)
            return;
        // Measured on the steady clock from launch to end, so setting the wall clock during play
        // does not change the length.
        const auto length = std::chrono::duration_cast<std::chrono::milliseconds>(at - run.started);
        record([&] { m_history->ended(run.id, length, ended.failed()); });
        tellRecent();
    });
}

void HistoryRecorder::withHistory(std::function<void(PlayHistory*)> read)
{
    post([this, read = std::move(read)] { read(history()); });
}

void HistoryRecorder::flush()
{
    std::promise<void> done;
    // The queue runs in order, so this job runs only after every earlier job. Calling flush from
    // the recorder's own thread would wait forever.
    post([&done] { done.set_value(); });
    done.get_future().wait();
}

} // namespace fern::library

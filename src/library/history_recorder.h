#pragma once

#include "library/play_history.h"
#include "library/scanner.h"
#include "platform/play_recorder.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace fern::library {

/// Records launches into the play history on a thread of its own, which opens the library's file
/// at the first launch (the start-up never waits for it). A damaged file moved aside, and a first
/// failure to write (a full disk), are told once each through `tell`, from that thread; the game
/// goes on either way.
class HistoryRecorder final : public PlayRecorder {
public:
    using Clock = std::function<std::int64_t()>;
    using Tell = std::function<void(const std::string& text)>;
    using Recent = std::function<void(std::vector<RecentGame> games)>;

    /// `path`: the library's file; `sha1` hashes what openMSX loads of a medium; `recent` gets the
    /// ten games launched last, from the recorder's thread, once asked (`offerRecent`) and after
    /// each change;
    /// `now` gives the wall clock in seconds since the epoch.
    HistoryRecorder(std::string path, Sha1 sha1, Tell tell, Recent recent = {}, Clock now = wallClock);
    /// Writes what is queued, then stops.
    ~HistoryRecorder() override;
    HistoryRecorder(const HistoryRecorder&) = delete;
    HistoryRecorder& operator=(const HistoryRecorder&) = delete;

    void launched(int pid, std::vector<std::string> media) override;
    void ended(const Ended& ended) override;

    /// Runs `read` with the history on the recorder's thread (null while it cannot be opened), for
    /// the views that show it.
    void withHistory(std::function<void(PlayHistory*)> read);
    /// Gives `recent` the games launched last: called once the window is painted, since opening
    /// the library's file costs the start-up's processor time.
    void offerRecent();
    /// Waits until every call made before it has been written.
    void flush();

    static std::int64_t wallClock();

private:
    void post(std::function<void()> job);
    void run();
    PlayHistory* history();
    /// A medium as the history knows it: its size, time and the SHA1 of what openMSX loads.
    PlayedMedium mediumOf(const std::string& path) const;
    void record(const std::function<void()>& write);
    /// Gives `recent` the games launched last.
    void tellRecent();

    const std::string m_path;
    const Sha1 m_sha1;
    const Tell m_tell;
    const Recent m_recent;
    const Clock m_now;

    // the recorder's thread only
    std::unique_ptr<PlayHistory> m_history;
    bool m_opened = false;
    bool m_failureTold = false;
    struct Launch {
        std::int64_t id = 0;
        std::chrono::steady_clock::time_point started;
    };
    std::map<int, Launch> m_launches;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace fern::library

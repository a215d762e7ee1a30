#pragma once

#include "options/save_states.h"
#include "platform/running_emulator.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace fern {

/// One exchange with openMSX over its control socket, as it runs on a worker thread: connect,
/// send the command, read up to its reply (skipping openMSX's log and update messages), close.
/// Waits for the reply no longer than `timeout`.
EmulatorReply exchangeWithOpenMsx(const std::string& socket, const std::string& command,
                                  std::chrono::milliseconds timeout);

/// The folder where openMSX puts the control sockets of this user:
/// $TMPDIR, else $TMP, else $TEMP, else /tmp, followed by "/openmsx-USER".
std::string openMsxSocketFolder();

/// The running openMSX through its XML control protocol. Each command runs on a thread of its
/// own, which hands the answer to `post` (the root's event pump puts it on the event loop).
class OpenMsxControl final : public RunningEmulator {
public:
    using Post = std::function<void(std::function<void()>)>;
    explicit OpenMsxControl(Post post, std::chrono::milliseconds timeout = std::chrono::seconds(3));
    ~OpenMsxControl() override;
    OpenMsxControl(const OpenMsxControl&) = delete;
    OpenMsxControl& operator=(const OpenMsxControl&) = delete;

    std::optional<std::string> findSocket(int pid) const override;
    void send(const std::string& socket, const std::string& command, Done done) override;
    void takeScreenshot(const std::string& socket, Done done) override;
    std::string stateFolder() const override { return openMsxStateFolder(); }
    void readAside(AsideWork work) override;
    bool readWithin(AsideWork work, std::chrono::milliseconds limit) override;

private:
    /// Runs `work` on a thread of its own and posts `done` with its answer, unless this object
    /// has gone by then.
    void runAside(std::function<EmulatorReply()> work, Done done);

    Post m_post;
    std::chrono::milliseconds m_timeout;
    struct Alive;
    std::shared_ptr<Alive> m_alive;
    /// What the workers read with, kept by each of them: one may outlive this object.
    struct Reader;
    std::shared_ptr<const Reader> m_reader;
};

} // namespace fern

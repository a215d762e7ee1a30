// The openMSX control client against a small server of the test's own on a Unix socket in a
// scratch folder: its answers, a refusal, a server that goes mid-reply or never answers.
#include "platform/native/openmsx_control.h"
#include "platform/picture_loader.h"

#include "saved_variable.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <filesystem>
#include <mutex>
#include <thread>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace fern {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Result = EmulatorReply::Result;
using test::SavedVariable;

// One connection's worth of a server: it takes what the client sends up to its command's end,
// then writes each piece of `pieces` (a pause between them), and closes unless told to hold on.
class FakeServer {
public:
    /// `onCommand` is given the command received before the server answers.
    FakeServer(const fs::path& path, std::vector<std::string> pieces, bool holdOpen = false,
               std::function<void(const std::string&)> onCommand = {})
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        ::listen(m_listener, 1);
        m_thread = std::thread([this, pieces = std::move(pieces), holdOpen, onCommand = std::move(onCommand)] {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            char buffer[512];
            while (m_received.find("</command>") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                m_received.append(buffer, static_cast<std::size_t>(got));
            }
            if (onCommand)
                onCommand(m_received);
            for (const auto& piece : pieces) {
                ::send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(20ms);
            }
            if (holdOpen) {
                std::unique_lock lock(m_mutex);
                m_done.wait(lock, [this] { return m_ending; });
            }
            ::close(client);
        });
    }
    ~FakeServer()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_done.notify_all();
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    /// What the client sent; read it once the exchange is over.
    const std::string& received() const { return m_received; }

private:
    int m_listener = -1;
    std::string m_received;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ending = false;
    std::thread m_thread;
};

class OpenMsxControlTest : public ::testing::Test {
protected:
    OpenMsxControlTest() : dir(test::scratchFolder("control")) {}
    ~OpenMsxControlTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OpenMsxControlTest, ReadsTheReplyPastLogAndUpdateMessagesAndSaysWhyThereIsNone)
{
    struct Case {
        std::vector<std::string> pieces;
        EmulatorReply expected;
    };
    const Case cases[] = {
        {{"<openmsx-output>\n<log level=\"info\">&lt;reply&gt;</log>\n",
          "<update type=\"status\" name=\"paused\">true</update>\n<reply result=\"ok\">tr", "ue</reply>\n"},
         {Result::Ok, "true"}},
        {{"<openmsx-output>\n<reply result=\"nok\">invalid command name &quot;diska&quot;&#x0a;</reply>\n"},
         {Result::Refused, "invalid command name \"diska\"\n"}},
        {{"<openmsx-output>\n<reply result=\"ok\"></reply>\n</openmsx-output>\n"}, {Result::Ok, ""}},
        {{"<openmsx-output>\n<reply result=\"ok\">half"},
         {Result::NoAnswer, "it closed the connection before it answered"}},
        {{}, {Result::NoAnswer, "it closed the connection before it answered"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        const fs::path socket = dir / ("socket." + std::to_string(++number));
        std::string received;
        EmulatorReply reply;
        {
            const FakeServer server(socket, c.pieces);
            reply = exchangeWithOpenMsx(socket, "set pause on & <x>", 2s);
            received = server.received();
        }
        EXPECT_EQ(received, "<openmsx-control>\n<command>set pause on &amp; &lt;x&gt;</command>\n") << number;
        EXPECT_EQ(reply.result, c.expected.result) << number;
        EXPECT_EQ(reply.text, c.expected.text) << number;
    }
    const EmulatorReply nobody = exchangeWithOpenMsx((dir / "socket.0").string(), "reset", 2s);
    EXPECT_EQ(nobody.result, Result::NoAnswer);
    EXPECT_EQ(nobody.text.rfind("cannot connect to " + (dir / "socket.0").string(), 0), 0u) << nobody.text;
}

TEST_F(OpenMsxControlTest, AServerThatNeverAnswersEndsAtTheTimeOutWhileTheCallerGoesOn)
{
    const fs::path socket = dir / "socket.1";
    const FakeServer server(socket, {"<openmsx-output>\n"}, true);
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
    OpenMsxControl control(
        [&](std::function<void()> handler) {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(handler));
            posted.notify_all();
        },
        300ms);
    std::optional<EmulatorReply> reply;

    const auto before = std::chrono::steady_clock::now();
    control.send(socket, "reset", [&](const EmulatorReply& answer) { reply = answer; });
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20ms);

    std::unique_lock lock(mutex);
    ASSERT_TRUE(posted.wait_for(lock, 5s, [&] { return !queue.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
    queue.front()();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, Result::NoAnswer);
    EXPECT_EQ(reply->text, "no answer within 300 ms");
}

TEST_F(OpenMsxControlTest, TheScreenshotIsReadWithinThePictureLimitAndItsFolderAlwaysGoes)
{
    const SavedVariable tmpdir("TMPDIR");
    const fs::path temporary = dir / "tmp";
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const std::string ok = "<openmsx-output>\n<reply result=\"ok\"></reply>\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> leave;
        std::optional<std::string> picture; ///< nothing: no answer
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); }, std::nullopt},
        {"a link to a device that never ends", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         std::nullopt},
        {"a picture larger than any", [](const fs::path& file) {
             test::writeFile(file, "\x89PNG");
             fs::resize_file(file, PictureFileLimit + 1);
         }, std::nullopt},
        {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }, std::nullopt},
        {"a picture", [](const fs::path& file) { test::writeFile(file, "\x89PNG picture"); }, "\x89PNG picture"},
    };
    for (const Case& c : cases) {
        const fs::path socket = dir / "socket.1";
        // openMSX saves its screen where the command says.
        const FakeServer server(socket, {ok}, false, [&](const std::string& received) {
            const auto from = received.find("screenshot ") + 11;
            c.leave(received.substr(from, received.find("</command>") - from));
        });
        std::mutex mutex;
        std::condition_variable posted;
        std::deque<std::function<void()>> queue;
        OpenMsxControl control([&](std::function<void()> handler) {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(handler));
            posted.notify_all();
        });
        std::optional<EmulatorReply> reply;
        control.takeScreenshot(socket, [&](const EmulatorReply& answer) { reply = answer; });
        std::unique_lock lock(mutex);
        ASSERT_TRUE(posted.wait_for(lock, 5s, [&] { return !queue.empty(); })) << c.what;
        queue.front()();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->result, c.picture ? Result::Ok : Result::NoAnswer) << c.what;
        if (c.picture) {
            EXPECT_EQ(reply->text, *c.picture);
        }
        EXPECT_TRUE(fs::is_empty(temporary)) << c.what << ": the picture's folder is gone";
        fs::remove(socket);
    }
}

TEST_F(OpenMsxControlTest, FindsOnlyThePlayersOwnSocketNamedForTheProcess)
{
    const SavedVariable tmpdir("TMPDIR");
    const SavedVariable tmp("TMP");
    ::setenv("TMPDIR", dir.c_str(), 1);
    ::setenv("TMP", "/nowhere", 1);
    const fs::path folder = dir / (std::string("openmsx-") + ::getpwuid(::getuid())->pw_name);
    EXPECT_EQ(openMsxSocketFolder(), folder.string());
    fs::create_directories(folder);
    const OpenMsxControl control([](std::function<void()>) {});
    const FakeServer ours(folder / "socket.41", {});
    const FakeServer strangers(folder / "socket.43", {});
    test::writeFile(folder / "socket.42", "not a socket");
    // Only root can give a file away; anyone else has no stranger's socket to test with.
    const bool giveAway = ::getuid() == 0 && ::chown((folder / "socket.43").c_str(), 65534, 65534) == 0;

    EXPECT_EQ(control.findSocket(41), (folder / "socket.41").string());
    EXPECT_EQ(control.findSocket(42), std::nullopt);
    if (giveAway) {
        EXPECT_EQ(control.findSocket(43), std::nullopt);
    }
    EXPECT_EQ(control.findSocket(44), std::nullopt);
}

} // namespace
} // namespace fern

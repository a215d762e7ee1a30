// The openMSX control client against a small server of the test's own on a Unix socket in a
// scratch folder: its answers, a refusal, a server that goes mid-reply or never answers.
#include "platform/native/openmsx_control.h"
#include "platform/picture_loader.h"

#include "core/tcl_word.h"

#include "saved_variable.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <filesystem>
#include <mutex>
#include <thread>

#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    /// `listenAfter`: the socket is there at once, but listened on only after that long.
    FakeServer(const fs::path& path, std::vector<std::string> pieces, bool holdOpen = false,
               std::function<void(const std::string&)> onCommand = {}, std::chrono::milliseconds listenAfter = {})
    {
        // The listener is made and bound on the constructing thread, so the socket file exists
        // before the constructor returns and a client that connects at once finds it; SOCK_CLOEXEC
        // keeps the descriptor out of programs the test process later runs.
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zeroed first and at most sizeof sun_path - 1 bytes are copied, so the
        // last byte stays zero and a path that is too long is cut short rather than left
        // unterminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        // With no delay the server listens at once. With a delay the path stays bound but not
        // listened on, so a connect to it is refused, until the thread calls listen.
        if (listenAfter == std::chrono::milliseconds{})
            ::listen(m_listener, 1);
        // The thread holds its own moved copies of the pieces and the callback, and it serves
        // exactly one connection before it ends.
        m_thread = std::thread([this, pieces = std::move(pieces), holdOpen, onCommand = std::move(onCommand), listenAfter] {
            if (listenAfter != std::chrono::milliseconds{}) {
                std::this_thread::sleep_for(listenAfter);
                ::listen(m_listener, 1);
            }
            // A failed accept, as after the destructor shuts the listener down, ends the thread
            // with nothing received.
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            char buffer[512];
            // The tag is searched for in everything received so far, not in the latest chunk,
            // because it may arrive split across two reads. A close or an error from the client
            // also ends the loop.
            while (m_received.find("</command>") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                m_received.append(buffer, static_cast<std::size_t>(got));
            }
            // The callback runs before any reply is sent, so it can create the files that the
            // reply's command refers to.
            if (onCommand)
                onCommand(m_received);
            // MSG_NOSIGNAL turns a send to a client that has already hung up into an error rather
            // than a SIGPIPE for the test process. The 20 ms pause lets each piece tend to reach
            // the client in its own read.
            for (const auto& piece : pieces) {
                ::send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(20ms);
            }
            // When holding on, the connection stays open and silent until the destructor sets
            // m_ending, so the client has to end the exchange by its own time-out.
            if (holdOpen) {
                std::unique_lock lock(m_mutex);
                m_done.wait(lock, [this] { return m_ending; });
            }
            ::close(client);
        });
    }
    // The order matters. First a held connection is released, then the listener is shut down to
    // end a pending accept, then the thread is joined. The listener is closed only after the join,
    // so the thread never uses a closed descriptor.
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
    // Written only by the server thread, so it may be read only after that thread has finished
    // with the exchange.
    std::string m_received;
    std::mutex m_mutex;
    std::condition_variable m_done;
    // Set under m_mutex, so the wait's predicate cannot miss the destructor's notify.
    bool m_ending = false;
    std::thread m_thread;
};

// Each test gets a fresh scratch folder that only the owner may use, and the folder is removed
// with all it holds afterwards.
class OpenMsxControlTest : public ::testing::Test {
protected:
    // Private, as openMSX keeps its socket folder.
    OpenMsxControlTest() : dir(test::scratchFolder("control")) { fs::permissions(dir, fs::perms::owner_all); }
    // remove_all also takes the sockets, FIFOs, links and folders that the cases leave behind.
    ~OpenMsxControlTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OpenMsxControlTest, ReadsTheReplyPastLogAndUpdateMessagesAndSaysWhyThereIsNone)
{
    struct Case {
        std::vector<std::string> pieces;
        EmulatorReply expected;
    };
    // A refusal of a megabyte is read only so far: the worker and the error box stay quick.
    const std::string opening = "<openmsx-output>\n<reply result=\"nok\">";
    // The first case caps a long refusal. The opening is 17 + 20 = 37 bytes, so 65536 - 37 = 65499
    // x's are expected: the client reads at most 64 KiB of the stream, counting from its start.
    const Case cases[] = {
        {{opening + std::string(1 << 20, 'x') + "</reply>\n"},
         {Result::Refused, std::string(64 * 1024 - opening.size(), 'x')}},
        {{"<openmsx-output>\n<log level=\"info\">&lt;reply&gt;</log>\n",
          "<update type=\"status\" name=\"paused\">true</update>\n<reply result=\"ok\">tr", "ue</reply>\n"},
         {Result::Ok, "true"}},
        {{"<openmsx-output>\n<reply result=\"nok\">invalid command name &quot;diska&quot;&#x0a;</reply>\n"},
         {Result::Refused, "invalid command name \"diska\"\n"}},
        {{"<openmsx-output>\n<reply result=\"ok\"></reply>\n</openmsx-output>\n"}, {Result::Ok, ""}},
        {{"<openmsx-output>\n<log level=\"warning\">The disk &amp; its state</log>\n<log level=\"info\">x</log>\n",
          "<reply result=\"ok\">fern-1</reply>\n"},
         {Result::Ok, "fern-1", "The disk & its state\n"}},
        {{"<openmsx-output>\n<reply result=\"ok\">half"},
         {Result::NoAnswer, "it closed the connection before it answered"}},
        {{}, {Result::NoAnswer, "it closed the connection before it answered"}},
    };
    // Each case binds its own path, socket.1, socket.2 and so on, because ++number starts at 1.
    // socket.0 is never bound and is kept for the final check that no server is there.
    int number = 0;
    for (const auto& c : cases) {
        const fs::path socket = dir / ("socket." + std::to_string(++number));
        std::string received;
        EmulatorReply reply;
        {
            // The server lives only inside this block, so its destructor has joined the thread
            // before received() is copied out.
            const FakeServer server(socket, c.pieces);
            // The command holds &, < and >, so the bytes the server receives show how the client
            // escapes XML.
            reply = exchangeWithOpenMsx(socket, "set pause on & <x>", 2s);
            received = server.received();
        }
        // Every case must see the same bytes: the client's opening tag, then the command with &, <
        // and > escaped as entities.
        EXPECT_EQ(received, "<openmsx-control>\n<command>set pause on &amp; &lt;x&gt;</command>\n") << number;
        EXPECT_EQ(reply.result, c.expected.result) << number;
        EXPECT_EQ(reply.warnings, c.expected.warnings) << number;
        // Compared whole, shown only in part: one answer is a megabyte.
        EXPECT_TRUE(reply.text == c.expected.text) << number << ": " << reply.text.size() << " bytes, " << reply.text.substr(0, 80);
    }
    // Nothing was ever bound at socket.0, so the connect fails.
    const EmulatorReply nobody = exchangeWithOpenMsx((dir / "socket.0").string(), "reset", 2s);
    EXPECT_EQ(nobody.result, Result::NoAnswer);
    // The rfind at position 0 is a prefix test: the text begins with "cannot connect to " and the
    // path, and any detail may follow.
    EXPECT_EQ(nobody.text.rfind("cannot connect to " + (dir / "socket.0").string(), 0), 0u) << nobody.text;
}

TEST_F(OpenMsxControlTest, ASocketNotYetListenedOnIsTriedAgainForAWhile)
{
    // openMSX's socket, there a moment before openMSX listens on it: a game stopped at its start.
    const fs::path socket = dir / "socket.1";
    {
        // The server listens only 300 ms after the socket exists, while the client has 3 s, so the
        // exchange succeeds only if the client keeps retrying a refused connect.
        const FakeServer server(socket, {"<openmsx-output>\n<reply result=\"ok\"></reply>\n"}, false, {}, 300ms);
        EXPECT_EQ(exchangeWithOpenMsx(socket, "savestate", 3s).result, Result::Ok);
    }
    // A socket nobody will listen on (its game ended) is given up after a second, not the whole wait.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // This path is bound but never listened on, so every connect to it is refused for as long as
    // the client keeps trying.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const fs::path staleSocket = dir / "socket.2";
    std::strncpy(address.sun_path, staleSocket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const auto started = std::chrono::steady_clock::now();
    // Although 10 s are allowed, the refused socket must be given up in under 3 s, and the error
    // names the refusal.
    const EmulatorReply reply = exchangeWithOpenMsx(staleSocket, "savestate", 10s);
    const auto took = std::chrono::steady_clock::now() - started;
    ::close(stale);
    EXPECT_EQ(reply.result, Result::NoAnswer);
    EXPECT_NE(reply.text.find("Connection refused"), std::string::npos) << reply.text;
    EXPECT_LT(took, 3s);
}

TEST_F(OpenMsxControlTest, AServerThatNeverAnswersEndsAtTheTimeOutWhileTheCallerGoesOn)
{
    const fs::path socket = dir / "socket.1";
    // The server sends only the opening tag and then holds the connection open, so no reply ever
    // completes.
    const FakeServer server(socket, {"<openmsx-output>\n"}, true);
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
    // The poster pushes each handler onto a queue that the test drains itself, so the reply
    // callback runs only when the test calls it. The second argument is the 300 ms time-out.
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
    // send returns within 20 ms, so the exchange and its wait run off the calling thread.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20ms);

    std::unique_lock lock(mutex);
    // The handler is posted no earlier than the 300 ms time-out. The 5 s limit only stops a hung
    // test.
    ASSERT_TRUE(posted.wait_for(lock, 5s, [&] { return !queue.empty(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 300ms);
    queue.front()();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result, Result::NoAnswer);
    // The text is formed from the time-out given to the constructor.
    EXPECT_EQ(reply->text, "no answer within 300 ms");
}

TEST_F(OpenMsxControlTest, ReadingWithinALimitWaitsNoLongerThanItForASlowFolder)
{
    // A game file as a worker reads it: the SHA1 of "abc", what openMSX loads of a plain file.
    const fs::path game = dir / "GAME.ROM";
    // The file holds the three bytes "abc", whose SHA1 the in-time case expects.
    std::FILE* file = std::fopen(game.c_str(), "wb");
    std::fputs("abc", file);
    std::fclose(file);
    // The poster throws away anything posted, so only readWithin itself can apply the result.
    OpenMsxControl control([](std::function<void()>) {});
    struct Case { std::chrono::milliseconds takes; bool inTime; };
    // A worker that answers at once, and one that takes 2 s against a 300 ms limit.
    for (const Case c : {Case{0ms, true}, Case{2s, false}}) {
        std::optional<std::string> sha1;
        const auto before = std::chrono::steady_clock::now();
        // The worker returns a function to apply. When it is in time, that function has already
        // run by the time readWithin returns true. When it is late, readWithin returns false after
        // about the limit, and sha1 is still empty at that point.
        const bool read = control.readWithin(
            [&sha1, path = game.string(), c](const WorkerFiles& files) -> std::function<void()> {
                std::this_thread::sleep_for(c.takes);
                auto found = files.gameSha1(path);
                return [&sha1, found] { sha1 = found; };
            },
            300ms);
        const auto waited = std::chrono::steady_clock::now() - before;
        EXPECT_EQ(read, c.inTime);
        // This holds in both cases: even the 2 s worker does not keep the caller past the 300 ms
        // limit.
        EXPECT_LT(waited, 1s) << "the window waits only up to the limit";
        EXPECT_EQ(sha1, c.inTime ? std::optional<std::string>("a9993e364706816aba3e25717850c26c9cd0d89d") : std::nullopt);
    }
}

TEST_F(OpenMsxControlTest, TheScreenshotIsReadWithinThePictureLimitAndItsFolderAlwaysGoes)
{
    const SavedVariable tmpdir("TMPDIR");
    // TMPDIR points into the test's folder, so after each case the test can check that the
    // screenshot's temporary folder was removed.
    const fs::path temporary = dir / "tmp";
    fs::create_directories(temporary);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const std::string ok = "<openmsx-output>\n<reply result=\"ok\"></reply>\n";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> leave;
        std::optional<std::string> picture; ///< nothing: no answer
    };
    // Each case decides what lies at the path that the command names. Only the last is a plain
    // file within the limit, and its bytes come back as the reply text. A FIFO, an endless device,
    // a file one byte over PictureFileLimit and a folder all give no answer.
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
            // The path runs from just past "screenshot " (11 characters) up to the closing command
            // tag, and the case puts its file there before the server replies.
            const auto from = received.find("screenshot ") + 11;
            c.leave(received.substr(from, received.find("</command>") - from));
        });
        std::mutex mutex;
        std::condition_variable posted;
        std::deque<std::function<void()>> queue;
        // As above, handlers are queued so that the reply callback runs on the test's thread when
        // the test chooses.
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
        // The temporary folder must be left empty whether the picture was read or refused.
        EXPECT_TRUE(fs::is_empty(temporary)) << c.what << ": the picture's folder is gone";
        // The server's socket is removed so the next case can bind the same path again.
        fs::remove(socket);
    }
}

TEST_F(OpenMsxControlTest, FindsOnlyThePlayersOwnSocketNamedForTheProcess)
{
    const SavedVariable tmpdir("TMPDIR");
    const SavedVariable tmp("TMP");
    ::setenv("TMPDIR", dir.c_str(), 1);
    ::setenv("TMP", "/nowhere", 1);
    // The expected folder sits under TMPDIR although TMP names another place, and it is named with
    // "openmsx-" followed by the user's name.
    const fs::path folder = dir / (std::string("openmsx-") + ::getpwuid(::getuid())->pw_name);
    EXPECT_EQ(openMsxSocketFolder(), folder.string());
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    const OpenMsxControl control([](std::function<void()>) {});
    // Four process numbers: 41 is a socket of ours, 42 is a plain file, 43 is a socket that may
    // belong to another user, and 44 has nothing at all.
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
    // With no file for 44 there is nothing to find.
    EXPECT_EQ(control.findSocket(44), std::nullopt);
}

// A server in a child process that listens on `path` as user `uid`: it answers a command like
// openMSX and tells by its exit status whether one reached it.
class ChildServer {
public:
    // The path is bound in the parent before the fork, so it exists as soon as the constructor
    // returns. The child listens only after taking on the given user, so its peer credentials are
    // those of that user.
    ChildServer(const fs::path& path, uid_t uid) : m_path(path)
    {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        // The child writes one byte into the pipe once it is listening, and the parent blocks on
        // that byte before going on.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_child = ::fork();
        // Exit statuses: 2 means the child could not become the user or listen, 0 means no command
        // arrived, and 1 means a command arrived and was answered.
        if (m_child == 0) {
            // The peer's user is the one that listens.
            if (uid != ::getuid() && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0))
                ::_exit(2);
            if (::listen(listener, 1) != 0 || ::write(ready[1], "r", 1) != 1)
                ::_exit(2);
            pollfd wait{listener, POLLIN, 0};
            // With no connection within 5 s, client stays -1 and the child exits with status 0.
            const int client = ::poll(&wait, 1, 5000) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
            std::string received;
            char buffer[512];
            ssize_t got = 0;
            while (client >= 0 && received.find("</command>") == std::string::npos &&
                   (got = ::recv(client, buffer, sizeof buffer, 0)) > 0)
                received.append(buffer, static_cast<std::size_t>(got));
            if (received.find("</command>") == std::string::npos)
                ::_exit(0);
            const char reply[] = "<openmsx-output>\n<reply result=\"ok\"></reply>\n";
            ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::_exit(1);
        }
        // The parent closes its own copies of the pipe and the listener, while the child keeps its
        // listener open.
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the server did not start";
        ::close(ready[0]);
        ::close(ready[1]);
        ::close(listener);
    }
    /// Whether a command reached the server; it ends then.
    bool commandReached()
    {
        // A connection of our own ends a wait for one that never came.
        const int knock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // If the client refused before connecting, the child is still waiting in poll. This
        // connection wakes it, the child reads nothing, and it exits 0. If the child has already
        // exited, the connect simply fails.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, m_path.c_str(), sizeof address.sun_path - 1);
        ::connect(knock, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::close(knock);
        int status = 0;
        EXPECT_EQ(::waitpid(m_child, &status, 0), m_child);
        // Status 2 means the setup itself failed, which is not an answer either way.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "the server could not start as its user";
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    }

private:
    fs::path m_path;
    pid_t m_child = -1;
};

TEST_F(OpenMsxControlTest, EachConnectionChecksTheSocketFolderAndThePeersUser)
{
    constexpr uid_t Nobody = 65534;
    enum class Change { Nothing, FolderOpenToTheGroup, FolderOpenToAll, FolderGivenAway, PeerIsAnotherUser };
    struct Case { Change change; const char* why; };
    // Each change comes after the socket is bound, so only a check that the client makes at
    // connect time can catch it. A null reason means the command must get through.
    const Case cases[] = {
        {Change::Nothing, nullptr},
        {Change::FolderOpenToTheGroup, "is not the player's own, closed to other users"},
        {Change::FolderOpenToAll, "is not the player's own, closed to other users"},
        {Change::FolderGivenAway, "is not the player's own, closed to other users"},
        {Change::PeerIsAnotherUser, "belongs to another user"},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Only root can give a folder away or be another user.
        if (::getuid() != 0 && (c.change == Change::FolderGivenAway || c.change == Change::PeerIsAnotherUser))
            continue;
        // Each case gets a fresh folder with only the owner's permissions, so no case inherits
        // another's changes.
        const fs::path folder = dir / ("openmsx-" + std::to_string(++number));
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        const fs::path socket = folder / "socket.7";
        ChildServer server(socket, c.change == Change::PeerIsAnotherUser ? Nobody : ::getuid());
        // After the socket was found: the folder changes under it.
        if (c.change == Change::FolderOpenToTheGroup)
            fs::permissions(folder, fs::perms::owner_all | fs::perms::group_all);
        if (c.change == Change::FolderOpenToAll)
            fs::permissions(folder, fs::perms::all);
        if (c.change == Change::FolderGivenAway) {
            ASSERT_EQ(::chown(folder.c_str(), Nobody, Nobody), 0);
        }

        // When a check fails, the client must give up before sending, so commandReached reports
        // false and the reply's text names the reason.
        const EmulatorReply reply = exchangeWithOpenMsx(socket, "reset", 2s);
        EXPECT_EQ(server.commandReached(), c.why == nullptr) << number;
        EXPECT_EQ(reply.result, c.why ? Result::NoAnswer : Result::Ok) << number;
        if (c.why) {
            EXPECT_NE(reply.text.find(c.why), std::string::npos) << reply.text;
        }
    }
}

TEST_F(OpenMsxControlTest, AFileNameReachesTclAsOneWordOfExactlyItsBytes)
{
    // Every byte from 1 to 127 is included. NUL is left out, because a file name cannot hold it.
    std::string everyAscii;
    for (int c = 1; c < 0x80; ++c)
        everyAscii += static_cast<char>(c);
    // A vertical tab and a form feed split words; an octal escape must not take the digit after it.
    for (const std::string& name : {everyAscii + "caf\xC3\xA9 \xE2\x82\xAC.dsk", std::string("My\vDisk\f1.dsk"),
                                    std::string("\x01" "7\x7F" "0.dsk")}) {
        // Tcl 8.6 as openMSX embeds it, reading the word as openMSX reads a console command.
        const fs::path script = dir / "word.tcl";
        // The script sets stdout to binary UTF-8 and prints the word with no newline, so the bytes
        // read back should equal the name exactly.
        test::writeFile(script, "fconfigure stdout -translation binary -encoding utf-8\nset word " + tclWord(name) +
                                    "\nputs -nonewline $word\n");
        // stderr is merged into the pipe, so a Tcl error shows up in the failure message.
        FILE* tcl = ::popen(("tclsh -encoding utf-8 " + script.string() + " 2>&1").c_str(), "r");
        ASSERT_NE(tcl, nullptr);
        std::string read;
        char buffer[512];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, tcl)) > 0;)
            read.append(buffer, got);
        EXPECT_EQ(::pclose(tcl), 0) << read;
        EXPECT_EQ(read, name);
        const std::string word = tclWord(name);
        // The escaped word must hold no byte below 0x20 and no 0x7F, so every control byte in the
        // name has to reach Tcl as an escape.
        EXPECT_TRUE(std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
            << "no control byte reaches the XML channel raw";
    }
}

} // namespace
} // namespace fern

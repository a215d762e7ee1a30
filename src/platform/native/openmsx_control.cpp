#include "platform/native/openmsx_control.h"

#include "core/tcl_word.h"
#include "library/game_file.h"
#include "platform/native/file_hash.h"
#include "platform/std_file_system.h"
#include "platform/picture_loader.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fern {

struct OpenMsxControl::Alive {
    std::atomic<bool> alive{true};
};

struct OpenMsxControl::Reader {
    StdFileSystem files;
    WorkerFiles access{files, [](const std::string& path) -> std::optional<std::string> {
                           const auto file = library::loadGameFile(path, library::kMaxGameFileBytes);
                           if (file.verdict == library::GameFile::Verdict::Unreadable)
                               return std::nullopt;
                           return hashBytes(file.payload, QCryptographicHash::Sha1);
                       }};
};

namespace {

using Clock = std::chrono::steady_clock;

/// How much of openMSX's output one exchange reads: its replies to the launcher's commands are a
/// line or two, and a peer that sends more must not hold the worker or the error box.
constexpr std::size_t ReplyLimit = 64 * 1024;

EmulatorReply noAnswer(std::string why)
{
    return {EmulatorReply::Result::NoAnswer, std::move(why)};
}

std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (semicolon == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view entity = text.substr(i + 1, semicolon - i - 1);
        if (entity == "amp") out += '&';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const unsigned long code = std::strtoul(std::string(entity.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
            // openMSX escapes control characters and line ends; anything wider is written as UTF-8.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        } else {
            out += text.substr(i, semicolon - i + 1);
        }
        i = semicolon;
    }
    return out;
}

// The first complete <reply> in what openMSX has sent so far; nothing while it is incomplete.
// Its <log> and <update> elements hold no "<reply", as their text is escaped. When `cut`, no more
// will be read: a reply begun counts with the text that came.
std::optional<EmulatorReply> replyIn(const std::string& received, bool cut = false)
{
    const auto open = received.find("<reply");
    if (open == std::string::npos)
        return std::nullopt;
    const auto tagEnd = received.find('>', open);
    if (tagEnd == std::string::npos)
        return std::nullopt;
    const std::string_view tag(received.data() + open, tagEnd - open);
    const auto result = tag.find("result=\"ok\"") != std::string_view::npos ? EmulatorReply::Result::Ok
                                                                             : EmulatorReply::Result::Refused;
    if (tag.back() == '/')
        return EmulatorReply{result, {}};
    const auto close = received.find("</reply>", tagEnd);
    if (close == std::string::npos && !cut)
        return std::nullopt;
    const auto end = close == std::string::npos ? received.size() : close;
    return EmulatorReply{result, unescaped(std::string_view(received).substr(tagEnd + 1, end - tagEnd - 1))};
}

// The text of each warning openMSX logged in `received`, one a line.
std::string warningsIn(const std::string& received)
{
    static constexpr std::string_view Open = "<log level=\"warning\">";
    std::string warnings;
    for (auto at = received.find(Open); at != std::string::npos; at = received.find(Open, at)) {
        at += Open.size();
        const auto close = received.find("</log>", at);
        if (close == std::string::npos)
            break;
        warnings += unescaped(std::string_view(received).substr(at, close - at)) + "\n";
    }
    return warnings;
}

// How long a refused connection is tried again.
constexpr auto RefusalPatience = std::chrono::seconds(1);

class Connection {
public:
    Connection() : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool sendAll(int fd, const std::string& bytes)
{
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string seconds(std::chrono::milliseconds timeout)
{
    const auto count = timeout.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + (count == 1000 ? " second" : " seconds")
                             : std::to_string(count) + " ms";
}

/// Whether a folder is the player's own and closed to everybody else, as openMSX wants its socket
/// folder: another user who may write into it could put a socket of their own in it.
bool isPrivateFolder(const struct stat& folder)
{
    return S_ISDIR(folder.st_mode) && folder.st_uid == ::getuid() && (folder.st_mode & 077) == 0;
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryDirectory()
{
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "/tmp";
}

} // namespace

EmulatorReply exchangeWithOpenMsx(const std::string& socket, const std::string& command,
                                  std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.size() >= sizeof address.sun_path)
        return noAnswer("its control socket's path is too long: " + socket);
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
    // Checked at each connection: the folder may have changed hands or mode since the socket was found.
    const std::string folder = parentOf(socket);
    if (struct stat st {}; ::lstat(folder.c_str(), &st) != 0 || !isPrivateFolder(st))
        return noAnswer("its control folder " + folder + " is not the player's own, closed to other users");
    // openMSX makes its socket a moment before it listens on it, a moment a busy machine stretches:
    // a refusal is tried again for a while. Otherwise a local socket connects at once or not at all.
    const auto refusedUntil = std::min(deadline, Clock::now() + RefusalPatience);
    std::optional<Connection> connection;
    for (;;) {
        connection.emplace();
        if (connection->fd() < 0)
            return noAnswer(std::strerror(errno));
        if (::connect(connection->fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        if (errno != ECONNREFUSED || Clock::now() >= refusedUntil)
            return noAnswer("cannot connect to " + socket + " (" + std::strerror(errno) + ")");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Whoever listens there: the player's own process, or no command goes out.
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(connection->fd(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid())
        return noAnswer("its control socket " + socket + " belongs to another user");
    if (!sendAll(connection->fd(), "<openmsx-control>\n<command>" + escaped(command) + "</command>\n"))
        return noAnswer(std::string("the command could not be sent (") + std::strerror(errno) + ")");
    std::string received;
    char buffer[4096];
    for (;;) {
        if (auto reply = replyIn(received)) {
            reply->warnings = warningsIn(received.substr(0, received.find("<reply")));
            return *reply;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return noAnswer("no answer within " + seconds(timeout));
        pollfd wait{connection->fd(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return noAnswer(std::strerror(errno));
        if (ready == 0)
            continue;
        const ssize_t got = ::recv(connection->fd(), buffer, std::min(sizeof buffer, ReplyLimit - received.size()), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return noAnswer(std::string("the connection failed (") + std::strerror(errno) + ")");
        if (got == 0)
            return noAnswer("it closed the connection before it answered");
        received.append(buffer, static_cast<std::size_t>(got));
        if (received.size() >= ReplyLimit) {
            if (auto reply = replyIn(received, true))
                return *reply;
            return noAnswer("its answer is longer than " + std::to_string(ReplyLimit / 1024) + " KB");
        }
    }
}

std::string openMsxSocketFolder()
{
    // openMSX names the folder after the account, not after $USER.
    const passwd* account = ::getpwuid(::getuid());
    return temporaryDirectory() + "/openmsx-" + (account && account->pw_name ? account->pw_name : "");
}

OpenMsxControl::OpenMsxControl(Post post, std::chrono::milliseconds timeout)
    : m_post(std::move(post)), m_timeout(timeout), m_alive(std::make_shared<Alive>()),
      m_reader(std::make_shared<const Reader>())
{
}

OpenMsxControl::~OpenMsxControl()
{
    m_alive->alive = false;
}

std::optional<std::string> OpenMsxControl::findSocket(int pid) const
{
    const std::string folder = openMsxSocketFolder();
    const std::string socket = folder + "/socket." + std::to_string(pid);
    // Only the player's own: another account could put a socket of that name in a shared /tmp.
    struct stat dir {};
    struct stat st {};
    if (::lstat(folder.c_str(), &dir) != 0 || !isPrivateFolder(dir) ||
        ::lstat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return std::nullopt;
    return socket;
}

void OpenMsxControl::send(const std::string& socket, const std::string& command, Done done)
{
    runAside([socket, command, timeout = m_timeout] { return exchangeWithOpenMsx(socket, command, timeout); },
             std::move(done));
}

void OpenMsxControl::takeScreenshot(const std::string& socket, Done done)
{
    runAside(
        [socket, timeout = m_timeout] {
            // openMSX writes the file itself: a private folder of ours, with a name that needs no quoting.
            std::string folder = temporaryDirectory() + "/fern-screen-XXXXXX";
            if (!::mkdtemp(folder.data()))
                return noAnswer("no folder for the picture (" + std::string(std::strerror(errno)) + ")");
            const std::string file = folder + "/screen.png";
            EmulatorReply reply = exchangeWithOpenMsx(socket, "screenshot " + tclWord(file), timeout);
            if (reply.result == EmulatorReply::Result::Ok) {
                // Read as the program's own pictures are: what lies there may be a FIFO or a link
                // to a device that never ends.
                FileBytes picture = readRegularFile(file, PictureFileLimit);
                if (picture.bytes)
                    reply.text = std::move(*picture.bytes);
                else
                    reply = noAnswer("it saved no picture in " + file + " (" + picture.failure + ")");
            }
            // Whatever it left there, the folder goes.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            return reply;
        },
        std::move(done));
}

void OpenMsxControl::runAside(std::function<EmulatorReply()> work, Done done)
{
    auto answer = std::make_shared<Done>(std::move(done));
    try {
        std::thread([work = std::move(work), answer, post = m_post, alive = m_alive] {
            EmulatorReply reply = work();
            if (alive->alive)
                post([answer, reply = std::move(reply)] { (*answer)(reply); });
        }).detach();
    } catch (const std::system_error& error) {
        m_post([answer, why = std::string(error.what())] { (*answer)(noAnswer("no thread to ask it on (" + why + ")")); });
    }
}

void OpenMsxControl::readAside(AsideWork work)
{
    try {
        std::thread([work = std::move(work), reader = m_reader, post = m_post, alive = m_alive] {
            auto then = work(reader->access);
            if (alive->alive && then)
                post(std::move(then));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to read on: the window goes on without what it would have read.
    }
}

bool OpenMsxControl::readWithin(AsideWork work, std::chrono::milliseconds limit)
{
    struct Handover {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<std::function<void()>> then;
    };
    const auto handover = std::make_shared<Handover>();
    try {
        std::thread([work = std::move(work), reader = m_reader, handover] {
            auto then = work(reader->access);
            const std::lock_guard lock(handover->mutex);
            handover->then = std::move(then);
            handover->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock lock(handover->mutex);
    if (!handover->done.wait_for(lock, limit, [&] { return handover->then.has_value(); }))
        return false;
    auto then = std::move(*handover->then);
    lock.unlock();
    if (then)
        then();
    return true;
}

} // namespace fern

// The real launcher, terminal and program folder on the real system, with folder names that are
// not valid UTF-8 (byte 0xE9, a Latin-1 "é"), and the processor's identification.
#include "platform/native/cpu_id_x86.h"
#include "platform/native/desktop_shell.h"
#include "platform/native/executable_directory.h"
#include "platform/native/posix_process_launcher.h"
#include "platform/native/qt_picture_loader.h"
#include "controls/controls.h"
#include "core/picture_files.h"
#include "platform/std_file_system.h"
#include "windows/cpu_info.h"

#include "saved_variable.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::SavedVariable;
using test::slurp;

// The children of this process that have not been reaped yet, as "pid state" words.
std::vector<std::string> unreapedChildren()
{
    // Each thread of this process lists the children it forked in its own task folder, so every
    // thread's list is read.
    std::vector<std::string> children;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (std::string pid; list >> pid;) {
            const std::string stat = slurp(fs::path("/proc") / pid / "stat");
            // The state letter follows the last ')' of the stat line, since the command name in
            // parentheses may itself hold ')'; for "12 (sh) Z ..." the letter at end + 2 is Z.
            const auto end = stat.rfind(')');
            // When no ')' is found, the state is given as "?".
            children.push_back(pid + " " + (end == std::string::npos ? std::string("?") : stat.substr(end + 2, 1)));
        }
    }
    return children;
}

class Native : public ::testing::Test {
protected:
    Native()
    {
        // The folder name carries the byte 0xE9 so that every path in these tests is not valid
        // UTF-8.
        dir = test::scratchFolder("native", "-\xE9");
    }
    ~Native() override { fs::remove_all(dir); }

    void writeFile(const fs::path& path, const std::string& bytes, fs::perms perms)
    {
        test::writeFile(path, bytes);
        fs::permissions(path, perms);
    }
    // A stand-in program that writes what `body` prints to `record`, whole once it has ended.
    void standIn(const fs::path& program, const std::string& body, const fs::path& record)
    {
        // The body's output goes to record.part and is renamed to record only after the body ends,
        // so waitForRecord never reads a half-written record.
        writeFile(program, "#!/bin/sh\n{\n" + body + "\n} >'" + record.string() + ".part'\n/bin/mv '" +
                               record.string() + ".part' '" + record.string() + "'\n",
                  fs::perms(0755));
    }
    std::string waitForRecord(const fs::path& record)
    {
        // Polls every 10 ms for up to 10 s; on timeout it reads the record anyway and the
        // comparison fails.
        for (auto waited = 0ms; !fs::exists(record) && waited < 10s; waited += 10ms)
            std::this_thread::sleep_for(10ms);
        return slurp(record);
    }

    fs::path dir;
    // Built with no bridge, unlike the launcher given one in the bridge test.
    PosixProcessLauncher launcher;
};

TEST_F(Native, StartsTheProgramWithTheFileSystemsBytesUnchanged)
{
    const fs::path emulator = dir / "emul\xE9tor" / "fMSX-DOS.exe";
    const fs::path games = dir / "g\xE9mes";
    fs::create_directories(games);
    const fs::path record = dir / "record";
    // The script prints its own name, each argument on a line, then its working folder with links
    // resolved.
    standIn(emulator, "printf '%s\\n' \"$0\" \"$@\"\npwd -P", record);
    // A space, shell characters and an empty argument must arrive unsplit and unexpanded, the
    // empty one as an empty line.
    const std::vector<std::string> arguments{"@" + (dir / "emul\xE9tor" / "FERN.CFG").string(), "two words",
                                             "$HOME;*", ""};

    ASSERT_EQ(launcher.start(emulator.string(), arguments, games.string()).failure, std::nullopt);

    std::string expected = emulator.string() + "\n";
    for (const auto& argument : arguments)
        expected += argument + "\n";
    // pwd -P resolves links, so the expected folder is canonicalised too.
    EXPECT_EQ(waitForRecord(record), expected + fs::canonical(games).string() + "\n");
}

TEST_F(Native, AnInstalledBridgeStandsInOnlyForAnAbsentDosEmulator)
{
    const fs::path bridge = dir / "libexec" / "fern-bridge";
    const fs::path record = dir / "record";
    standIn(bridge, "printf '%s\\n' \"$@\"", record);
    PosixProcessLauncher installed(bridge.string());
    const fs::path emulator = dir / "emulator";
    fs::create_directories(emulator);

    // The asked name differs in case from fmsx-dos.exe yet the absent emulator is still replaced
    // by the bridge, which gets --folder, the emulator folder with a trailing slash, then the
    // original arguments.
    EXPECT_EQ(installed.start((emulator / "fMSX-dos.exe").string(), {"@FERN.CFG"}, dir.string()).failure, std::nullopt);
    EXPECT_EQ(waitForRecord(record), "--folder\n" + emulator.string() + "/\n@FERN.CFG\n");
    fs::remove(record);

    // Another emulator, or one the player put there, is never replaced by the bridge.
    EXPECT_NE(installed.start((emulator / "BrMSX.exe").string(), {"@FERN.CFG"}, dir.string()).failure, std::nullopt);
    const fs::path own = dir / "own-record";
    // Once a real fmsx-dos.exe exists it is run itself, and the bridge's record never appears.
    standIn(emulator / "fmsx-dos.exe", "echo own", own);
    EXPECT_EQ(installed.start((emulator / "fmsx-dos.exe").string(), {"@FERN.CFG"}, dir.string()).failure, std::nullopt);
    EXPECT_EQ(waitForRecord(own), "own\n");
    EXPECT_FALSE(fs::exists(record));
}

TEST_F(Native, AFinishedProgramIsNotLeftAsAZombie)
{
    // A finished child that is not reaped stays listed with state Z, so the list is polled until
    // empty or 5 s pass.
    ASSERT_EQ(launcher.start("/bin/true", {}, dir.string()).failure, std::nullopt);
    auto children = unreapedChildren();
    for (auto waited = 0ms; !children.empty() && waited < 5s; waited += 10ms) {
        std::this_thread::sleep_for(10ms);
        children = unreapedChildren();
    }
    EXPECT_EQ(children, std::vector<std::string>{}) << "children as \"pid state\"; Z is a zombie";
}

TEST_F(Native, AStartedProgramsEndIsToldWithItsProcessIdAndHowItEndedAndEndEndsIt)
{
    std::mutex mutex;
    std::vector<Ended> ended;
    // The list is guarded by a mutex because onEnded is read while the test thread polls it.
    launcher.onEnded = [&](const Ended& end) {
        const std::lock_guard lock(mutex);
        ended.push_back(end);
    };
    const auto endedSoFar = [&] {
        const std::lock_guard lock(mutex);
        return ended;
    };
    const auto waitFor = [&](std::size_t count) {
        for (auto waited = 0ms; endedSoFar().size() < count && waited < 5s; waited += 10ms)
            std::this_thread::sleep_for(10ms);
    };
    struct Case {
        const char* program;
        std::vector<std::string> arguments;
        int exitCode, signal;
        bool failed;
    };
    // A program killed by a signal reports exit code 0 with that signal; failed() is true for a
    // nonzero exit code or any signal.
    const Case cases[] = {
        {"/bin/true", {}, 0, 0, false},
        {"/bin/false", {}, 1, 0, true},
        {"/bin/sh", {"-c", "exit 3"}, 3, 0, true},
        {"/bin/sh", {"-c", "kill -TERM $$"}, 0, SIGTERM, true},
    };
    for (const Case& c : cases) {
        const std::size_t before = endedSoFar().size();
        const Started started = launcher.start(c.program, c.arguments, dir.string());
        ASSERT_GT(started.pid, 0);
        waitFor(before + 1);
        ASSERT_EQ(endedSoFar().size(), before + 1) << c.program;
        EXPECT_EQ(endedSoFar().back(), (Ended{started.pid, c.exitCode, c.signal})) << c.program;
        EXPECT_EQ(endedSoFar().back().failed(), c.failed) << c.program;
    }

    // A long sleep is ended by end(), which is reported as SIGKILL with exit code 0.
    const Started asked = launcher.start("/bin/sleep", {"60"}, dir.string());
    ASSERT_GT(asked.pid, 0);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(endedSoFar().size(), std::size(cases)) << "a running program is not told as ended";
    launcher.end(asked.pid);
    waitFor(std::size(cases) + 1);
    ASSERT_EQ(endedSoFar().size(), std::size(cases) + 1);
    EXPECT_EQ(endedSoFar().back(), (Ended{asked.pid, 0, SIGKILL}));
}

TEST_F(Native, SaysWhyAProgramCannotStart)
{
    writeFile(dir / "plain.exe", "data", fs::perms(0644));
    writeFile(dir / "text.exe", "no program, no interpreter line\n", fs::perms(0755));
    struct Case {
        fs::path program, workingDirectory;
        std::string reason;
    };
    // A missing program gives the bare system message, a missing working folder is named in full,
    // and a file without an interpreter line fails at exec with ENOEXEC.
    const Case cases[] = {
        {dir / "gone.exe", dir, std::strerror(ENOENT)},
        {dir, dir, "it is a directory"},
        {dir / "plain.exe", dir, std::string("it is not executable (") + std::strerror(EACCES) + ")"},
        {"/bin/true", dir / "n\xE9where", "its working directory " + (dir / "n\xE9where").string() + " does not exist"},
        {dir / "text.exe", dir, std::string("it could not be started (") + std::strerror(ENOEXEC) + ")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launcher.start(c.program.string(), {"x"}, c.workingDirectory.string()).failure, c.reason) << c.program;
}

TEST_F(Native, ThePromptOpensThePlayersTerminalFirstInTheFolderAsItIs)
{
    const SavedVariable path("PATH");
    const SavedVariable terminal("TERMINAL");
    const fs::path bin = dir / "bin";
    const fs::path prompt = dir / "pr\xE9mpt";
    const fs::path record = dir / "record";
    fs::create_directories(prompt);
    for (const char* name : {"x-terminal-emulator", "players-term"})
        standIn(bin / name, "printf '%s\\n' \"${0##*/}\"\npwd -P", record);
    const char* systemPath = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + (systemPath ? systemPath : "/usr/bin:/bin")).c_str(), 1);

    struct Case {
        std::string terminal;
        const char* answers;
    };
    // TERMINAL, given as a name or a full path, is tried first; an empty or unknown value falls
    // back to x-terminal-emulator.
    for (const auto& c : {Case{"players-term", "players-term"}, Case{(bin / "players-term").string(), "players-term"},
                          Case{"", "x-terminal-emulator"}, Case{"no-such-terminal", "x-terminal-emulator"}}) {
        ::setenv("TERMINAL", c.terminal.c_str(), 1);
        fs::remove(record);
        EXPECT_EQ(DesktopShell().openTerminal(prompt.string()), std::nullopt);
        EXPECT_EQ(waitForRecord(record), c.answers + ("\n" + fs::canonical(prompt).string() + "\n"))
            << "TERMINAL=" << c.terminal;
    }
    ::setenv("PATH", (dir / "nothing").c_str(), 1);
    EXPECT_EQ(DesktopShell().openTerminal(prompt.string()),
              "No terminal program could be started (tried: no-such-terminal, x-terminal-emulator). Debian's xterm "
              "package provides one: sudo apt-get install xterm");
}

TEST_F(Native, ADosProgramIsStartedOnlyWithDosBoxAndTheBridgeBesideIt)
{
    const SavedVariable path("PATH");
    // Not executable, as a program copied from a DOS disk: it is never run on Linux itself.
    const fs::path program = dir / "emul\xE9tor" / "fMSX-DOS.exe";
    // The file starts with the DOS MZ signature and is not executable.
    writeFile(program, "MZ\x90\x00", fs::perms(0644));
    const fs::path withDosBox = dir / "with dosbox";
    standIn(withDosBox / "dosbox", "true", dir / "unused");
    struct Case {
        fs::path path;
        std::string reason;
    };
    // Without dosbox on PATH, DOSBox is named as missing; with it, the reason names fern-bridge in
    // the program's own folder.
    for (const auto& c : {Case{dir / "nothing", "it is a DOS program, and DOSBox, which runs DOS programs here, is not "
                                                "installed (install Debian's dosbox package: sudo apt-get install dosbox)"},
                          Case{withDosBox, "it is a DOS program, and " + (dir / "emul\xE9tor" / "fern-bridge").string() +
                                               ", which runs it through DOSBox, is missing"}}) {
        ::setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(launcher.start(program.string(), {"@x"}, dir.string()).failure, c.reason) << c.path;
    }
}

TEST_F(Native, AFifoInThePlaceOfTheEmulatorIsRefusedWithoutWaitingOnIt)
{
    const fs::path program = dir / "fmsx-dos.exe";
    ASSERT_EQ(::mkfifo(program.c_str(), 0755), 0);
    // Opening a FIFO for reading blocks until a writer appears, so start runs on another thread
    // and must answer within 2 s.
    auto started = std::async(std::launch::async, [&] { return launcher.start(program.string(), {"@x"}, dir.string()); });
    const bool answered = started.wait_for(2s) == std::future_status::ready;
    // A launcher stuck on the FIFO is let go (a writer comes and goes), so that the test can end.
    while (started.wait_for(10ms) != std::future_status::ready)
        if (const int writer = ::open(program.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
    EXPECT_TRUE(answered);
    // A FIFO in place of the program is refused with EACCES, the same text as any program that
    // could not be started.
    EXPECT_EQ(started.get().failure, std::string("it could not be started (") + std::strerror(EACCES) + ")");
}

TEST_F(Native, APictureIsCheckedByItsContentNotItsName)
{
    // Encodes a 4 by 4 blue picture into memory in the given format.
    const auto encoded = [](const char* format) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes.toStdString();
    };
    using Result = PictureLoader::Result;
    struct Case { const char* name; std::string bytes; PictureFormat format; Result result; };
    // The expected format follows the name, and the content must match it: PNG bytes named .bmp
    // and bitmap bytes shown as an icon are both refused.
    const Case cases[] = {
        {"a.bmp", encoded("BMP"), PictureFormat::Bitmap, Result::Ok},
        {"b.bmp", encoded("PNG"), PictureFormat::Bitmap, Result::NotValid},
        {"c.bmp", "not a picture", PictureFormat::Bitmap, Result::NotValid},
        {"d.ico", encoded("BMP"), PictureFormat::Icon, Result::NotValid},
    };
    const QtPictureLoader pictures;
    const StdFileSystem files;
    Picture picture("picture");
    for (const Case& c : cases) {
        writeFile(dir / c.name, c.bytes, fs::perms(0644));
        EXPECT_EQ(showPicture(picture, (dir / c.name).string(), c.format, files, pictures), c.result) << c.name;
    }
    // Only the first case was accepted, so the picture still holds that file and its bytes.
    EXPECT_EQ(picture.file(), (dir / "a.bmp").string()) << "a refused picture leaves the shown one";
    ASSERT_TRUE(picture.content());
    EXPECT_EQ(*picture.content(), cases[0].bytes);
    // Both a missing file and a folder give CannotOpen rather than NotValid.
    for (const fs::path& unreadable : {dir / "missing.bmp", dir})
        EXPECT_EQ(showPicture(picture, unreadable.string(), PictureFormat::Bitmap, files, pictures), Result::CannotOpen);
}

TEST(ExecutableDirectory, NamesTheFolderOfTheRunningProgram)
{
    // The answer is canonical and ends with a slash.
    EXPECT_EQ(executableDirectory(), fs::canonical(NATIVE_TESTS_DIR).string() + "/");
}

#if defined(__i386__) || defined(__x86_64__)
TEST(NativeCpuId, AnswersAsTheKernelSaysWithTheFamilyFieldAlone)
{
    std::ifstream info("/proc/cpuinfo");
    std::string line, vendor;
    int family = -1;
    // Stops reading once both the vendor and the family are found.
    while (std::getline(info, line) && (vendor.empty() || family < 0)) {
        const auto colon = line.find(": ");
        if (line.rfind("vendor_id", 0) == 0 && colon != std::string::npos)
            vendor = line.substr(colon + 2);
        else if (line.rfind("cpu family", 0) == 0 && colon != std::string::npos)
            family = std::stoi(line.substr(colon + 2));
    }
    ASSERT_FALSE(vendor.empty());
    const CpuIdentity identity = queryCpu(NativeCpuId());
    EXPECT_EQ(identity.vendor, vendor);
    // The kernel adds the extended family to a family field of 15.
    EXPECT_EQ(identity.type, static_cast<unsigned>(std::min(family, 15)));
}
#endif

} // namespace
} // namespace fern

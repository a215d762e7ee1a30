#pragma once

// Fakes of the platform seams: they record what the core asked and answer from a script.

#include "core/error.h"
#include "platform/cpu_id.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/midi_player.h"
#include "platform/old_table_import.h"
#include "platform/picture_loader.h"
#include "platform/play_recorder.h"
#include "platform/process_launcher.h"
#include "platform/running_emulator.h"
#include "platform/shell_opener.h"
#include "platform/software_database.h"

#include <deque>
#include <cstdint>
#include <functional>
#include <ios>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fern::test {

class FakeDialogs final : public Dialogs {
public:
    struct Shown {
        std::string kind; ///< "information", "confirm", "okcancel", "message", "error", "open"
        std::string text;
        std::string details = {}; ///< behind an error box's details button
        bool operator==(const Shown&) const = default;
    };

    void information(const std::string& text) override { shown.push_back({"information", text}); }
    bool confirm(const std::string& text) override
    {
        shown.push_back({"confirm", text});
        if (whileAsked)
            whileAsked(text);
        return next();
    }
    bool confirmOkCancel(const std::string& text) override
    {
        shown.push_back({"okcancel", text});
        return next();
    }
    void message(const std::string& text) override { shown.push_back({"message", text}); }
    void error(const std::string& text, const std::string& details = {}) override
    {
        shown.push_back({"error", text, details});
    }
    std::optional<std::string> openFile(const OpenFileRequest& request) override
    {
        shown.push_back({"open", request.title});
        if (files.empty())
            return std::nullopt;
        auto file = files.front();
        files.pop_front();
        return file;
    }

    /// The texts of the error boxes shown so far.
    std::vector<std::string> errors() const
    {
        std::vector<std::string> out;
        for (const auto& s : shown)
            if (s.kind == "error")
                out.push_back(s.text);
        return out;
    }

    std::deque<bool> answers;                   ///< Yes/OK is true; an empty queue answers No
    /// Runs while a question is open: what another program does meanwhile.
    std::function<void(const std::string& question)> whileAsked;
    std::deque<std::optional<std::string>> files; ///< what the open dialog returns
    std::vector<Shown> shown;

private:
    bool next()
    {
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

/// A processor that answers its identification instruction from a table (zeros for a function it
/// does not list); without a table it has no such instruction.
class FakeCpuId final : public CpuId {
public:
    explicit FakeCpuId(std::optional<std::map<std::uint32_t, CpuidRegisters>> answers) : m_answers(std::move(answers)) {}
    std::optional<CpuidRegisters> execute(std::uint32_t function) const override
    {
        if (!m_answers)
            return std::nullopt;
        const auto it = m_answers->find(function);
        return it == m_answers->end() ? CpuidRegisters{} : it->second;
    }

private:
    std::optional<std::map<std::uint32_t, CpuidRegisters>> m_answers;
};

class FakeLauncher final : public ProcessLauncher {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingDirectory;
        bool operator==(const Start&) const = default;
    };
    Started start(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& workingDirectory) override
    {
        starts.push_back({program, arguments, workingDirectory});
        if (failure)
            return {0, failure};
        return {nextPid++, std::nullopt};
    }
    void end(int pid) override { ended.push_back(pid); }
    /// The started program `pid` ends as the real launcher would tell it.
    void finish(int pid, int exitCode = 0, int signal = 0)
    {
        if (onEnded)
            onEnded(Ended{pid, exitCode, signal});
    }
    std::vector<Start> starts;
    std::optional<std::string> failure;
    /// The process id the next start gives.
    int nextPid = 4001;
    /// The processes that end() was asked to end.
    std::vector<int> ended;
};

/// Records what the launch asks to keep of what was played.
class FakePlayRecorder final : public PlayRecorder {
public:
    struct Launch {
        int pid;
        std::vector<std::string> media;
        bool operator==(const Launch&) const = default;
    };
    void launched(int pid, std::vector<std::string> media) override { launches.push_back({pid, std::move(media)}); }
    void ended(const Ended& end) override { ends.push_back(end); }
    std::vector<Launch> launches;
    std::vector<Ended> ends;
};

/// Emulators whose control sockets a test names; every command waits until the test answers it.
class FakeEmulator final : public RunningEmulator {
public:
    /// Its workers read `files`, at once.
    explicit FakeEmulator(const FileSystem& files) : m_access{files, [this](const std::string& path) {
        const auto sha1 = sha1s.find(path);
        return sha1 == sha1s.end() ? std::nullopt : std::optional<std::string>(sha1->second);
    }} {}
    struct Sent {
        std::string socket, command;
        bool operator==(const Sent&) const = default;
    };
    std::optional<std::string> findSocket(int pid) const override
    {
        ++searches;
        const auto socket = sockets.find(pid);
        return socket == sockets.end() ? std::nullopt : std::optional<std::string>(socket->second);
    }
    void send(const std::string& socket, const std::string& command, Done done) override
    {
        // The question whether the machine has a drive is answered at once and not recorded.
        if (command == "info commands diska") {
            done(EmulatorReply{EmulatorReply::Result::Ok, driveCommand});
            return;
        }
        sent.push_back({socket, command});
        waiting.push_back(std::move(done));
    }
    void takeScreenshot(const std::string& socket, Done done) override { send(socket, "(screenshot)", std::move(done)); }
    std::string stateFolder() const override { return "/states"; }
    void readAside(AsideWork work) override
    {
        if (auto then = work(m_access))
            then();
    }
    bool readWithin(AsideWork work, std::chrono::milliseconds) override
    {
        if (slowFolder)
            return false;
        readAside(std::move(work));
        return true;
    }

    /// Answers the oldest command that has no answer yet.
    void answer(EmulatorReply::Result result, std::string text = {}) { answer(EmulatorReply{result, std::move(text)}); }
    void answer(const EmulatorReply& reply)
    {
        auto done = std::move(waiting.front());
        waiting.pop_front();
        done(reply);
    }

    std::map<int, std::string> sockets; ///< by process id
    /// openMSX's answer to whether its machine has drive A: empty for a machine without drives.
    std::string driveCommand = "diska";
    std::vector<Sent> sent;
    std::deque<Done> waiting;
    mutable int searches = 0;
    /// The SHA1 of what openMSX loads of a game file, by its path.
    std::map<std::string, std::string> sha1s;
    /// Reading within a limit takes longer than any limit.
    bool slowFolder = false;

private:
    WorkerFiles m_access;
};

class FakeShell final : public ShellOpener {
public:
    std::optional<std::string> openTerminal(const std::string& directory) override
    {
        terminals.push_back(directory);
        return terminalFailure;
    }
    void openUrl(const std::string& url) override { urls.push_back(url); }
    std::vector<std::string> terminals;
    std::vector<std::string> urls;
    /// What openTerminal answers: nothing for a terminal that opened.
    std::optional<std::string> terminalFailure;
};

/// A player that records what it is asked. A play's notice is never given by itself: a play that
/// stop() or open() ends is counted in `pendingNotices`, and finish() ends a play as a song's end.
class FakeMidi final : public MidiPlayer {
public:
    void setFileName(const std::string& path) override { fileName_ = path; }
    const std::string& fileName() const override { return fileName_; }
    void open() override
    {
        if (mode_ == Playing)
            ++pendingNotices;
        isOpen_ = false;
        mode_ = NotReady;
        if (openFails || (files && !files->isFile(fileName_)))
            throw Error("Cannot open " + fileName_);
        opened.push_back(fileName_);
        isOpen_ = true;
        mode_ = Open;
    }
    void play() override
    {
        if (!isOpen_)
            throw Error("No MCI device open");
        if (mode_ == Playing)
            ++pendingNotices;
        ++plays;
        mode_ = Playing;
    }
    void stop() override
    {
        if (!isOpen_)
            throw Error("No MCI device open");
        if (mode_ == Playing)
            ++pendingNotices;
        ++stops;
        mode_ = Stopped;
    }
    bool isOpen() const override { return isOpen_; }
    Mode mode() const override { return mode_; }
    void prepare() override
    {
        ++prepares;
        if (onPrepare)
            onPrepare();
    }

    /// The synthesizer fails: the failure, then the notice of a play it cut short.
    void fail(const std::string& failure)
    {
        const bool wasPlaying = mode_ == Playing;
        isOpen_ = false;
        mode_ = NotReady;
        if (onFailure)
            onFailure(failure);
        if (wasPlaying && onNotify)
            onNotify();
    }

    /// The playing song reaches its end: mode Stopped, then the notice.
    void finish()
    {
        mode_ = Stopped;
        if (onNotify)
            onNotify();
    }

    bool isOpen_ = false;
    bool openFails = false;
    /// When set, a song file that is not there fails to open, as on the real player.
    const FileSystem* files = nullptr;
    Mode mode_ = NotReady;
    std::string fileName_;
    std::vector<std::string> opened;
    int plays = 0;
    int stops = 0;
    int prepares = 0;
    std::function<void()> onPrepare;
    /// Notices owed for plays that a stop, an open or another play ended (the fake gives them
    /// only when a test delivers them).
    int pendingNotices = 0;
};

/// An in-memory file system.
class FakeFileSystem final : public FileSystem {
public:

    void addFile(const std::string& path, std::string bytes = {})
    {
        addParents(path);
        files[path] = std::move(bytes);
    }
    void addDirectory(const std::string& path)
    {
        addParents(path);
        directories.insert(trimmed(path));
    }
    void remove(const std::string& path)
    {
        files.erase(path);
        directories.erase(trimmed(path));
    }

    bool isFile(const std::string& path) const override { return files.count(path) > 0; }
    bool isDirectory(const std::string& path) const override { return directories.count(trimmed(path)) > 0; }
    /// What a test put at `path`, whatever its size.
    std::optional<std::string> read(const std::string& path) const { return read(path, SIZE_MAX); }
    std::optional<std::string> read(const std::string& path, std::size_t limit) const override
    {
        if (throwing.count(path))
            throw std::ios_base::failure(path + ": a library's read error");
        const auto it = files.find(path);
        if (it == files.end() || unreadable.count(path) || it->second.size() > limit)
            return std::nullopt;
        return it->second;
    }
    std::optional<std::string> readStart(const std::string& path, std::size_t limit) const override
    {
        auto bytes = read(path, SIZE_MAX);
        if (bytes)
            bytes->resize(std::min(bytes->size(), limit));
        return bytes;
    }
    bool writeReplacing(const std::string& path, const std::string& bytes) override
    {
        if (failWrites || readOnly.count(path))
            return false;
        const auto cut = path.rfind('/');
        if (cut != std::string::npos && !isDirectory(path.substr(0, cut + 1)))
            return false;
        files[path] = bytes;
        return true;
    }
    std::optional<std::vector<DirEntry>> list(const std::string& directory) const override
    {
        ++listings;
        const std::string dir = trimmed(directory);
        if (!directories.count(dir) || unreadable.count(dir))
            return std::nullopt;
        std::vector<DirEntry> out;
        const std::string prefix = dir.back() == '/' ? dir : dir + '/';
        for (const auto& [path, bytes] : files)
            if (isChild(path, prefix))
                out.push_back({path.substr(prefix.size()), DirEntry::Kind::File});
        for (const auto& path : directories)
            if (isChild(path, prefix))
                out.push_back({path.substr(prefix.size()), DirEntry::Kind::Directory});
        for (const auto& path : others)
            if (isChild(path, prefix))
                out.push_back({path.substr(prefix.size()), DirEntry::Kind::Other});
        return out;
    }
    std::vector<std::string> volumes() const override { return volumeList; }

    std::map<std::string, std::string> files;
    std::set<std::string> directories;
    std::set<std::string> others;     ///< broken links and the like
    std::set<std::string> unreadable; ///< files and directories that cannot be read
    std::set<std::string> throwing;   ///< files whose read fails with an exception not of ours
    mutable int listings = 0;          ///< how many times a folder was read
    std::set<std::string> readOnly;   ///< files that cannot be replaced
    std::vector<std::string> volumeList;
    bool failWrites = false;

private:
    std::string trimmed(const std::string& path) const
    {
        std::string out = path;
        // The root keeps its '/'; other directories lose it.
        while (out.size() > 1 && out.back() == '/')
            out.pop_back();
        return out;
    }
    bool isChild(const std::string& path, const std::string& prefix) const
    {
        return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
               path.find('/', prefix.size()) == std::string::npos;
    }
    void addParents(const std::string& path)
    {
        for (auto cut = path.find('/'); cut != std::string::npos; cut = path.find('/', cut + 1))
            directories.insert(trimmed(path.substr(0, cut + 1)));
    }
};

/// A picture is fine when its bytes begin like its format.
class FakePictures final : public PictureLoader {
public:
    bool holds(const std::string& bytes, PictureFormat format) const override
    {
        const std::string magic = format == PictureFormat::Bitmap ? std::string("BM") : std::string("\0\0\1\0", 4);
        return bytes.compare(0, magic.size(), magic) == 0;
    }
    /// A picture is anything that begins like a PNG file; its bitmap is "BM" and the rest.
    std::optional<std::string> toBitmap(const std::string& picture) const override
    {
        if (picture.rfind("\x89PNG", 0) != 0)
            return std::nullopt;
        return "BM" + picture.substr(4);
    }
};

/// A software database that knows the ROM files and dumps a test gives it; missing until told.
class FakeSoftware final : public SoftwareDatabase {
public:
    std::optional<RomDigest> digest(const std::string& path) const override
    {
        const auto rom = roms.find(path);
        return rom == roms.end() ? std::nullopt : std::optional<RomDigest>(rom->second);
    }
    State state() override { return databaseState; }
    std::optional<SoftwareDump> find(const std::string& sha1) override
    {
        const auto dump = dumps.find(sha1);
        return dump == dumps.end() || databaseState != State::Ready ? std::nullopt
                                                                    : std::optional<SoftwareDump>(dump->second);
    }

    State databaseState = State::Missing;
    std::map<std::string, RomDigest> roms;     ///< by path
    std::map<std::string, SoftwareDump> dumps; ///< by SHA1
};

/// An old table import that finds no Paradox table unless told what to answer.
class FakeOldTableImport final : public OldTableImport {
public:
    std::optional<ImportedTable> importParadox(const std::string& tablePath) override
    {
        asked.push_back(tablePath);
        if (failure)
            throw Error(*failure);
        return std::exchange(result, std::nullopt);
    }

    std::optional<ImportedTable> result; ///< answered once
    std::optional<std::string> failure;
    std::vector<std::string> asked;
};

} // namespace fern::test

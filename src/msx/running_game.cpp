#include "msx/running_game.h"

#include "core/error.h"
#include "core/paths.h"
#include "core/tcl_word.h"
#include "core/text.h"
#include "media/media_places.h"
#include "library/game_name.h"
#include "options/launch_file.h"
#include "options/save_states.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "platform/running_emulator.h"

#include <algorithm>

namespace fern {

namespace {

// The bridge's own lines at the log's start: the command line and a line per choice said.
constexpr std::size_t BridgeLinesLimit = 64 * 1024;

std::string withoutLineEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

Error noDriveFor(const std::string& disk)
{
    return Error("The running game's machine has no disk drive, so " + fileNameOf(disk) +
                 " cannot go into it. Disk games need a machine with a disk drive, named in emulator/machines.txt "
                 "(Emulator > Machines…).");
}

// A failed command ends the handler with the error box: openMSX's own words for a refusal, as
// much of them as a box can show.
void throwUnlessOk(const EmulatorReply& reply)
{
    if (reply.result == EmulatorReply::Result::NoAnswer)
        throw Error("The game does not answer: " + shownPart(reply.text));
    if (reply.result == EmulatorReply::Result::Refused)
        throw Error("openMSX: " + shownPart(withoutLineEnd(reply.text)));
}

/// The machine's part of an option line: its type and its frequency.
std::string machineOf(std::string_view line)
{
    std::string machine;
    for (const char* piece : {" -msx1 ", " -msx2+ ", " -ifreq 60 "})
        if ((std::string(line) + " ").find(piece) != std::string::npos)
            machine += piece;
    return machine;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

/// openMSX's warnings about a save state among what it printed, `log` (its lines "warning: …"), one a line:
/// a disk image whose content changed since the state was saved.
std::string stateWarningsIn(std::string_view log)
{
    std::string warnings;
    for (std::size_t begin = 0; begin < log.size();) {
        const std::size_t end = std::min(log.find('\n', begin), log.size());
        const std::string_view line = log.substr(begin, end - begin);
        begin = end + 1;
        if (line.starts_with("warning: ") && line.find("savestate") != std::string_view::npos)
            warnings += std::string(line.substr(9)) + "\n";
    }
    return warnings;
}

/// The file names of ours in the state folder `folder`; none when it cannot be read.
std::vector<std::string> stateFilesIn(const FileSystem& files, const std::string& folder)
{
    std::vector<std::string> names;
    for (const DirEntry& entry : files.list(folder).value_or(std::vector<DirEntry>{}))
        if (entry.kind == DirEntry::Kind::File && entry.name.starts_with(StatePrefix))
            names.push_back(entry.name);
    return names;
}

/// What the state folder holds for a launch of `game` with the resume line `line`.
struct ResumeFound {
    std::string stateStem; ///< the stem the game's states have, its old path's for a moved file
    std::string pool;      ///< the moved file's folder, for openMSX's file pool
    std::string load;      ///< the state to resume from; empty to start afresh
    std::string note;      ///< what the status line says of it
};

/// Reads the state folder on a worker: a file of its own path's states first; else, for a moved
/// file, the ".game" record of a path that is gone with the same file name, then one with the
/// same SHA1 of what openMSX loads (only then is the game file read).
ResumeFound findResume(const WorkerFiles& access, const std::string& folder, const std::string& game,
                       const std::string& line, bool afresh)
{
    const FileSystem& files = access.files;
    const std::vector<std::string> names = stateFilesIn(files, folder);
    ResumeFound found{gameStateStem(game), "", "", ""};
    const bool ownStates = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return name.starts_with(found.stateStem + "-") && name.ends_with(".oms");
    });
    if (!ownStates) {
        std::vector<std::pair<std::string, GameRecord>> gone; // stems of records whose file is gone
        for (const std::string& name : names)
            if (name.ends_with(".game"))
                if (const auto text = files.read(folder + "/" + name, 8 * 1024)) { // a path of PATH_MAX and its SHA1
                    GameRecord record = readGameRecord(*text);
                    if (record.path == game || !files.isFile(record.path))
                        gone.emplace_back(name.substr(0, name.size() - 5), std::move(record));
                }
        auto match = std::find_if(gone.begin(), gone.end(), [&](const auto& record) {
            return record.second.path == game || fileNameOf(record.second.path) == fileNameOf(game);
        });
        if (match == gone.end() && std::any_of(gone.begin(), gone.end(), [](const auto& r) { return !r.second.sha1.empty(); }))
            if (const auto sha1 = access.gameSha1(game))
                match = std::find_if(gone.begin(), gone.end(), [&](const auto& record) { return record.second.sha1 == *sha1; });
        if (match != gone.end()) {
            found.stateStem = match->first;
            found.pool = folderOf(game);
        }
    }
    const std::string stem = resumeStem(found.stateStem, line);
    const auto own = statesOf(names, stem);
    if (afresh)
        return found;
    if (!own.empty()) {
        found.load = own.front();
        found.note = "Resumed from " + stateTimeText(own.front());
        return found;
    }
    // A resume state of another line: the game starts afresh, and the player is told why.
    const std::string otherKind = resumeKind(found.stateStem);
    for (const std::string& name : names)
        if (name.starts_with(otherKind) && name.ends_with(".oms")) {
            const std::string otherStem = name.substr(0, name.rfind('-'));
            const auto before = files.read(folder + "/" + resumeLineFile(otherStem), 64 * 1024);
            found.note = "Not resumed: " + (before ? notResumedBecause(*before, line) : "the options changed");
            break;
        }
    return found;
}

} // namespace

std::string notResumedBecause(std::string_view before, std::string_view now)
{
    return machineOf(before) != machineOf(now) ? "the machine changed" : "the options changed";
}

std::optional<std::string> neighbourDisk(const std::string& diskPath, const std::vector<std::string>& folderFiles,
                                         int step)
{
    const auto set = library::diskOfSet(fileNameOf(diskPath));
    if (!set)
        return std::nullopt;
    std::optional<std::string> best;
    int bestDisk = 0;
    for (const std::string& name : folderFiles) {
        const auto other = library::diskOfSet(name);
        if (!other || other->setName != set->setName || (other->disk - set->disk) * step <= 0)
            continue;
        if (!best || (other->disk - bestDisk) * step < 0) {
            best = name;
            bestDisk = other->disk;
        }
    }
    if (!best)
        return std::nullopt;
    return folderOf(diskPath) + "/" + *best;
}

std::string coverPictureName(std::string_view mediumname, const std::function<bool(const std::string&)>& taken)
{
    constexpr std::size_t Room = 20 - 4; // Imagename's width without ".bmp"
    std::string stem;
    for (const char c : withoutExtension(mediumname)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (plain)
            stem += c;
        else if (!stem.empty() && stem.back() != '_')
            stem += '_';
    }
    // A name that begins with '-' reads as an option to many programs.
    while (!stem.empty() && (stem.front() == '-' || stem.front() == '_'))
        stem.erase(0, 1);
    while (!stem.empty() && stem.back() == '_')
        stem.pop_back();
    if (stem.empty())
        stem = "cover";
    stem.resize(std::min(stem.size(), Room));
    for (int number = 1;; ++number) {
        const std::string suffix = number == 1 ? std::string() : std::to_string(number);
        const std::string name = stem.substr(0, Room - suffix.size()) + suffix + ".bmp";
        if (!taken(name))
            return name;
    }
}

RunningGame::RunningGame(RunningEmulator& emulator, ProcessLauncher& launcher, RunningControls& controls,
                         const MediaPlaces& media, const FileSystem& files, std::string bridgeLog)
    : m_emulator(emulator), m_launcher(launcher), m_controls(controls), m_media(media), m_files(files),
      m_bridgeLog(std::move(bridgeLog))
{
    m_controls.runningWatch.onTimer = [this] { tick(1); };
    m_controls.runningWatch.onCatchUp = [this](long long ticks) { tick(ticks); };
    m_controls.resumeGames.setChecked(true);
    follow();
}

std::string RunningGame::gamePath() const
{
    const std::string& medium = m_media.CurrentMedium;
    if (medium.empty() || m_media.nothingSelected())
        return {};
    if (!m_media.SlotAPath.empty() && fileNameOf(m_media.SlotAPath) == medium)
        return m_media.SlotAPath;
    if (fileNameOf(m_media.DiskAPath) == medium)
        return m_media.DiskAPath;
    return {};
}

void RunningGame::prepareLaunch(const std::string& optionLine, bool afresh, LaunchFacts& facts)
{
    m_prepared = Run();
    const std::string game = gamePath();
    if (game.empty())
        return;
    m_prepared.stateStem = gameStateStem(game);
    if (!m_controls.resumeGames.checked())
        return;
    const std::string line = resumeLine(optionLine, game);
    // Until the folder is read, and when it is not read in time: the states of the game's path.
    m_prepared.resumeStem = resumeStem(m_prepared.stateStem, line);
    facts.resume = {m_prepared.resumeStem, line, m_prepared.stateStem, game, "", ""};
    ResumeFound found;
    const bool read = m_emulator.readWithin(
        [folder = m_emulator.stateFolder(), game, line, afresh, &found](const WorkerFiles& files) -> std::function<void()> {
            // Runs on the worker; only what it returns touches `found`, on this thread and in time.
            ResumeFound result = findResume(files, folder, game, line, afresh);
            return [&found, result = std::move(result)] { found = result; };
        },
        ResumeReadLimit);
    if (!read) {
        m_prepared.resumeNote = "Not resumed: its states were not read within " +
                                std::to_string(ResumeReadLimit.count()) + " ms";
        return;
    }
    m_prepared.stateStem = found.stateStem;
    m_prepared.resumeStem = resumeStem(found.stateStem, line);
    m_prepared.resumedFrom = found.load;
    m_prepared.resumeNote = found.note;
    facts.resume = {m_prepared.resumeStem, line, m_prepared.stateStem, game, found.load, found.pool};
}

void RunningGame::launched(int pid)
{
    Run run = std::move(m_prepared);
    m_prepared = Run();
    run.pid = pid;
    const std::string& medium = m_media.CurrentMedium;
    run.medium = medium.empty() || medium == "None" || m_media.nothingSelected() ? std::string() : medium;
    run.driveA = m_media.DiskAPath;
    run.driveB = m_media.driveBImage();
    run.cartridges = m_media.SlotAPath + m_media.SlotBPath;
    run.cartridge = m_media.cartridgeName();
    m_runs.push_back(std::move(run));
    follow();
}

void RunningGame::ended(int pid)
{
    std::erase_if(m_runs, [pid](const Run& run) { return run.pid == pid; });
    follow();
}

RunningGame::Run* RunningGame::current()
{
    return m_runs.empty() ? nullptr : &m_runs.back();
}

void RunningGame::tick(long long ticks)
{
    const auto countDown = [ticks](int& left) { left = static_cast<int>(std::max<long long>(0, left - ticks)); };
    // A game stopped before a later launch still has its time limit.
    for (Run& run : m_runs)
        if (run.stopTicksLeft > 0) {
            countDown(run.stopTicksLeft);
            // The game did not end when asked: its process is ended.
            if (run.stopTicksLeft == 0)
                m_launcher.end(run.pid);
        }
    Run* run = current();
    if (run && !run->socket && run->searchTicksLeft > 0) {
        countDown(run->searchTicksLeft);
        run->socket = m_emulator.findSocket(run->pid);
        if (run->socket) {
            // The bridge wrote its log before it became the emulator, whose socket is there now.
            // Its own lines come first; what openMSX prints follows them.
            m_emulator.readAside([this, pid = run->pid, log = m_bridgeLog](const WorkerFiles& files) {
                auto said = saidIn(files.files.readStart(log, BridgeLinesLimit).value_or(""));
                return [this, pid, said = std::move(said)] {
                    if (Run* found = runOf(pid)) {
                        found->said = said;
                        follow();
                    }
                };
            });
            readStates(*run);
            askForDrive(*run);
            askResumed(*run);
        }
    }
    follow();
}

void RunningGame::askForDrive(Run& run)
{
    // openMSX has a drive's command only while its machine has that drive.
    m_emulator.send(*run.socket, "info commands diska", [this, pid = run.pid](const EmulatorReply& reply) {
        Run* answered = runOf(pid);
        if (!answered)
            return;
        if (reply.result == EmulatorReply::Result::Ok && withoutLineEnd(reply.text).empty()) {
            // The disk is not used: what runs is the cartridge, and the cover is taken for it.
            answered->noDrive = true;
            answered->medium = answered->cartridge;
        }
        // A disk placed while the socket was not there yet goes in now.
        if (answered == current())
            mediaChanged();
        follow();
    });
}

void RunningGame::readStates(const Run& run)
{
    if (run.stateStem.empty())
        return;
    m_emulator.readAside([this, pid = run.pid, folder = m_emulator.stateFolder(), stem = run.stateStem](const WorkerFiles& files) {
        auto states = statesOf(stateFilesIn(files.files, folder), stem);
        return [this, pid, states = std::move(states)] {
            if (Run* found = runOf(pid)) {
                found->states = states;
                follow();
            }
        };
    });
}

void RunningGame::askResumed(Run& run)
{
    if (run.resumedFrom.empty())
        return;
    m_emulator.send(*run.socket, "set " + std::string(ResumedVariable), [this, pid = run.pid](const EmulatorReply& reply) {
        Run* answered = runOf(pid);
        if (!answered || reply.result != EmulatorReply::Result::Ok)
            return;
        if (!reply.text.starts_with("failed: ")) {
            // Loaded: what openMSX warned of while it loaded the state went to the bridge's log.
            m_emulator.readAside([log = m_bridgeLog](const WorkerFiles& files) -> std::function<void()> {
                const std::string warnings = stateWarningsIn(files.files.readStart(log, BridgeLinesLimit).value_or(""));
                if (warnings.empty())
                    return {};
                return [warnings] { throw Error("openMSX: " + shownPart(withoutLineEnd(warnings))); };
            });
            return;
        }
        // Said once: the state is kept aside by openMSX, and the next stop saves a new one.
        const std::string state = answered->resumedFrom;
        answered->resumedFrom.clear();
        answered->resumeNote = "Not resumed: its state could not be loaded";
        follow();
        throw Error("The game could not resume from its state of " + stateTimeText(state) +
                    " and starts afresh; the state is kept aside as " + keptAsideName(state) +
                    ".oms in " + m_emulator.stateFolder() + ". openMSX: " +
                    shownPart(withoutLineEnd(reply.text.substr(8))));
    });
}

void RunningGame::follow()
{
    const Run* run = m_runs.empty() ? nullptr : &m_runs.back();
    const bool controllable = run && run->socket && run->stopTicksLeft < 0 && !run->savingToStop;
    m_controls.stopGame.setEnabled(controllable);
    m_controls.pauseGame.setEnabled(controllable);
    m_controls.pauseGame.setChecked(controllable && run->paused);
    m_controls.resetGame.setEnabled(controllable);
    m_controls.takeCover.setEnabled(controllable && !run->medium.empty() && run->medium == m_media.CurrentMedium);
    m_controls.saveState.setEnabled(controllable && !run->stateStem.empty());
    const std::size_t states = controllable ? run->states.size() : 0;
    m_controls.loadState.setEnabled(states > 0);
    for (std::size_t i = 0; i < m_controls.loadStates.size(); ++i) {
        m_controls.loadStates[i].setVisible(i < states);
        m_controls.loadStates[i].setCaption(i < states ? stateTimeText(run->states[i]) : std::string());
    }
    m_controls.startAfresh.setEnabled(controllable && !run->stateStem.empty());
    const bool setDisk = controllable && !run->noDrive && library::diskOfSet(fileNameOf(m_media.DiskAPath));
    m_controls.nextDisk.setEnabled(setDisk);
    m_controls.previousDisk.setEnabled(setDisk);
    std::string line;
    std::string whole; // the line with every reason, for the tooltip of a line cut to fit
    if (run && run->paused) {
        line = "Paused";
    } else if (run) {
        line = run->medium.empty() ? "Running" : "Running: " + run->medium;
        whole = line;
        std::vector<std::string> asides;
        std::vector<std::string> reasons;
        if (run->cartridgeChanged)
            asides.push_back("cartridges change at the next start");
        else if (run->noDrive)
            asides.push_back("no disk drive");
        if (!run->resumeNote.empty())
            asides.push_back(run->resumeNote);
        reasons = asides;
        // One choice said keeps its reason; several name only what was left out or ignored, so the
        // line fits beside the menu.
        for (const std::string& said : run->said) {
            asides.push_back(run->said.size() == 1 ? said : said.substr(0, said.find(": ")));
            reasons.push_back(said);
        }
        const auto append = [](std::string& to, const std::vector<std::string>& parts) {
            for (std::size_t i = 0; i < parts.size(); ++i)
                to += (i == 0 ? " (" : "; ") + parts[i] + (i + 1 == parts.size() ? ")" : "");
        };
        append(line, asides);
        append(whole, reasons);
    }
    m_controls.runningLine.setCaption(line);
    m_controls.runningLine.setHint(whole == line ? std::string() : whole);
    const bool watching = (run && !run->socket && run->searchTicksLeft > 0) ||
                          std::any_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.stopTicksLeft > 0; });
    m_controls.runningWatch.setRunning(watching);
}

RunningGame::Run* RunningGame::runOf(int pid)
{
    const auto it = std::find_if(m_runs.begin(), m_runs.end(), [pid](const Run& run) { return run.pid == pid; });
    return it == m_runs.end() ? nullptr : &*it;
}

void RunningGame::send(const std::string& command, std::function<void(Run&, const std::string&)> onOk)
{
    Run* run = current();
    if (!run || !run->socket)
        return;
    m_emulator.send(*run->socket, command, [this, pid = run->pid, onOk = std::move(onOk)](const EmulatorReply& reply) {
        Run* answered = runOf(pid);
        // An answer for a game that has ended since is of no use.
        if (!answered)
            return;
        throwUnlessOk(reply);
        if (onOk)
            onOk(*answered, reply.text);
        follow();
        // Done, with a warning the player must see (a disk changed since the state was saved).
        if (!reply.warnings.empty())
            throw Error("openMSX: " + shownPart(withoutLineEnd(reply.warnings)));
    });
}

void RunningGame::sendExit(Run& run)
{
    run.savingToStop = false;
    run.stopTicksLeft = StopTicks;
    // Its answer does not matter: the game ends, or its process is ended when the time is up.
    m_emulator.send(*run.socket, "exit", [](const EmulatorReply&) {});
    follow();
}

void RunningGame::stop()
{
    Run* run = current();
    if (!run || !run->socket || run->savingToStop || run->stopTicksLeft >= 0)
        return;
    if (!m_controls.resumeGames.checked() || run->resumeStem.empty()) {
        sendExit(*run);
        return;
    }
    run->savingToStop = true;
    m_emulator.send(*run->socket, saveStateScript(run->resumeStem, resumeKind(run->stateStem)),
                    [this, pid = run->pid](const EmulatorReply& reply) {
                        Run* answered = runOf(pid);
                        if (!answered)
                            return;
                        // The game ends whatever the save said; a failure keeps the older state.
                        sendExit(*answered);
                        if (reply.result == EmulatorReply::Result::NoAnswer)
                            throw Error("The game was stopped without saving where it was: it did not answer (" +
                                        shownPart(reply.text) + ").");
                        if (reply.result == EmulatorReply::Result::Refused)
                            throw Error("The game was stopped without saving where it was. openMSX: " +
                                        shownPart(withoutLineEnd(reply.text)));
                    });
    follow();
}

void RunningGame::stopWithoutSaving()
{
    Run* run = current();
    if (run && run->socket && !run->savingToStop && run->stopTicksLeft < 0)
        sendExit(*run);
}

void RunningGame::saveState()
{
    const Run* run = current();
    if (!run || run->stateStem.empty())
        return;
    send(saveStateScript(run->stateStem), [this](Run& saved, const std::string&) { readStates(saved); });
}

void RunningGame::loadState(std::size_t index)
{
    const Run* run = current();
    if (!run || index >= run->states.size())
        return;
    send(loadStateScript(run->states[index]), {});
}

std::optional<std::string> RunningGame::neighbourOfDriveA(int step) const
{
    const std::string folder = folderOf(m_media.DiskAPath);
    std::vector<std::string> names;
    for (const DirEntry& entry : m_files.list(folder.empty() ? "/" : folder).value_or(std::vector<DirEntry>{}))
        if (entry.kind == DirEntry::Kind::File)
            names.push_back(entry.name);
    return neighbourDisk(m_media.DiskAPath, names, step);
}

void RunningGame::switchPause()
{
    const Run* run = current();
    if (!run)
        return;
    send(run->paused ? "set pause off" : "set pause on",
         [](Run& paused, const std::string& value) { paused.paused = value == "true"; });
    follow();
}

void RunningGame::reset()
{
    send("reset", {});
}

void RunningGame::takeScreenshot(std::function<void(const std::string& picture)> use)
{
    Run* run = current();
    if (!run || !run->socket)
        return;
    m_emulator.takeScreenshot(*run->socket, [use = std::move(use)](const EmulatorReply& reply) {
        throwUnlessOk(reply);
        use(reply.text);
    });
}

void RunningGame::mediaChanged()
{
    Run* run = current();
    if (run && m_media.SlotAPath + m_media.SlotBPath != run->cartridges)
        run->cartridgeChanged = true;
    if (run && run->socket && run->stopTicksLeft < 0) {
        sendDisk(*run, "diska", run->driveA, m_media.DiskAPath);
        sendDisk(*run, "diskb", run->driveB, m_media.driveBImage());
    }
    follow();
}

void RunningGame::sendDisk(Run& run, const char* drive, std::string& has, const std::string& wanted)
{
    if (wanted == has)
        return;
    has = wanted;
    if (run.noDrive) {
        // Said once per game; later disks stay out of it without a word.
        if (!run.noDriveTold) {
            run.noDriveTold = true;
            throw noDriveFor(wanted);
        }
        return;
    }
    if (!isUtf8(wanted))
        throw Error("The disk " + wanted + " cannot go into the running game: openMSX takes only file names in UTF-8.");
    m_emulator.send(*run.socket, std::string(drive) + " " + tclWord(wanted),
                    [this, pid = run.pid, wanted](const EmulatorReply& reply) {
                        Run* answered = runOf(pid);
                        if (!answered)
                            return;
                        // openMSX has no drive commands on a machine without drives.
                        if (reply.result == EmulatorReply::Result::Refused &&
                            reply.text.find("invalid command name") != std::string::npos) {
                            answered->noDrive = answered->noDriveTold = true;
                            answered->medium = answered->cartridge;
                            follow();
                            throw noDriveFor(wanted);
                        }
                        throwUnlessOk(reply);
                    });
}

} // namespace fern

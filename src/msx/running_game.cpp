#include "msx/running_game.h"

#include "core/error.h"
#include "core/paths.h"
#include "core/tcl_word.h"
#include "core/text.h"
#include "media/media_places.h"
#include "options/launch_file.h"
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

} // namespace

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
    follow();
}

void RunningGame::launched(int pid)
{
    Run run;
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
            run->said = saidIn(m_files.readStart(m_bridgeLog, BridgeLinesLimit).value_or(""));
            askForDrive(*run);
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

void RunningGame::follow()
{
    const Run* run = m_runs.empty() ? nullptr : &m_runs.back();
    const bool controllable = run && run->socket && run->stopTicksLeft < 0;
    m_controls.stopGame.setEnabled(controllable);
    m_controls.pauseGame.setEnabled(controllable);
    m_controls.pauseGame.setChecked(controllable && run->paused);
    m_controls.resetGame.setEnabled(controllable);
    m_controls.takeCover.setEnabled(controllable && !run->medium.empty() && run->medium == m_media.CurrentMedium);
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
    });
}

void RunningGame::stop()
{
    Run* run = current();
    if (!run || !run->socket)
        return;
    run->stopTicksLeft = StopTicks;
    // Its answer does not matter: the game ends, or its process is ended when the time is up.
    m_emulator.send(*run->socket, "exit", [](const EmulatorReply&) {});
    follow();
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

#include "msx/form1.h"

#include "core/error.h"
#include "options/launch_file.h"
#include "platform/file_system.h"
#include "platform/play_recorder.h"
#include "platform/process_launcher.h"
#include "platform/shell_opener.h"

namespace fern {

std::string TForm1::launchCommand() const
{
    return m_paths.path({"emulator", EmulatorExe}) + " @" + m_paths.path({"FERN.CFG"});
}

void TForm1::startknopClick()
{
    launch(false);
}

void TForm1::launch(bool afresh)
{
    // With no song open there is nothing to stop, and that must not keep a game from starting.
    m_songs.stopForLaunch();
    opslaan();
    writeLaunchFile(afresh);
    const std::string command = launchCommand();
    start.setText(command);
    // Started directly with the option file as its one argument: a path holding blanks, quotes or
    // shell characters reaches the emulator as data.
    const std::string program = m_paths.find(m_seams.files, {"emulator", EmulatorExe});
    // Appended, not "@" + a temporary, which draws a false -Wrestrict from GCC 12.
    const std::string optionFile = std::string("@").append(m_paths.path({"FERN.CFG"}));
    const Started started = m_seams.launcher.start(program, {optionFile}, workingDirectory());
    if (started.failure)
        throw Error("Cannot start the emulator " + program + ": " + *started.failure);
    m_running.launched(started.pid);
    m_seams.played.launched(started.pid, m_media.playersMedia());
    window.bringToFront();
}

void TForm1::opslaan()
{
    const std::string& line = editline.text();
    if (line.find_first_of("\r\n") != std::string::npos)
        throw Error("The command line holds a line break, which the one-line option file FERN.CFG cannot hold. "
                    "Nothing was written and the emulator was not started.");
    const std::string path = m_paths.path({"FERN.CFG"});
    if (!m_seams.files.writeReplacing(path, line + "\r\n"))
        throw cannotCreateFile(path);
}

void TForm1::writeLaunchFile(bool afresh)
{
    LaunchFacts facts;
    facts.optionLine = commandLine();
    facts.slot1 = m_identity.launchSlot(0, m_media.SlotAPath);
    // Slot 2's path keeps the blank that separates it in the line; drive B's default may end in one.
    facts.slot2 = m_identity.launchSlot(1, m_media.SlotBPath.empty() ? "" : m_media.SlotBPath.substr(1));
    facts.diskA = m_media.DiskAPath;
    const std::string defaultB = m_media.defaultDisk("driveb.dsk");
    facts.diskB = m_media.DiskBPath == defaultB + " " ? defaultB : m_media.DiskBPath;
    facts.tape = TapeFile;
    m_running.prepareLaunch(facts.optionLine, afresh, facts);
    // The option file alone is the launch, as it always was: without this file (no emulator
    // folder, a player's own emulator) the bridge splits the line itself, so a failure stops nothing.
    m_seams.files.writeReplacing(m_paths.path({"emulator", LaunchFileName}), launchFileText(facts));
}

void TForm1::fMSX1Click()
{
    fMSX1.setChecked(true);
    BrMSX1.setChecked(false);
    EmulatorExe = "fMSX-dos.exe";
    linecreate();
}

void TForm1::BrMSX1Click()
{
    BrMSX1.setChecked(true);
    fMSX1.setChecked(false);
    EmulatorExe = "BrMSX.exe";
    linecreate();
}

void TForm1::Prompt1Click()
{
    // On Linux a terminal that does not start would leave the menu item doing nothing at all.
    if (const auto failure = m_seams.shell.openTerminal(workingDirectory()))
        throw Error(*failure);
}

void TForm1::Refresh1Click()
{
    DirectoryListBox1.reread();
    FileListBox1.reread();
}

} // namespace fern

#include "msx/form1.h"

#include "core/error.h"
#include "platform/file_system.h"
#include "platform/process_launcher.h"
#include "platform/shell_opener.h"

namespace fern {

std::string TForm1::launchCommand() const
{
    return m_paths.path({"emulator", EmulatorExe}) + " @" + m_paths.path({"FERN.CFG"});
}

void TForm1::startknopClick()
{
    // With no song open there is nothing to stop, and that must not keep a game from starting.
    m_songs.stopForLaunch();
    opslaan();
    const std::string command = launchCommand();
    start.setText(command);
    // Started directly with the option file as its one argument: a path holding blanks, quotes or
    // shell characters reaches the emulator as data.
    const std::string program = m_paths.find(m_seams.files, {"emulator", EmulatorExe});
    const Started started = m_seams.launcher.start(program, {"@" + m_paths.path({"FERN.CFG"})}, workingDirectory());
    if (started.failure)
        throw Error("Cannot start the emulator " + program + ": " + *started.failure);
    m_running.launched(started.pid);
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
    m_seams.shell.openTerminal(workingDirectory());
}

void TForm1::Refresh1Click()
{
    DirectoryListBox1.reread();
    FileListBox1.reread();
}

} // namespace fern

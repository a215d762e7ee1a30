#include "msx/form1_controls.h"

namespace fern {

Form1Controls::Form1Controls(FileSystem& files, char separator, const std::string& startDirectory)
    : DirectoryListBox1("DirectoryListBox1", files, separator),
      FileListBox1("FileListBox1", files, separator, startDirectory, "*.rom")
{
}

std::vector<std::string> Form1Controls::mapperTypes()
{
    return {"Konami 8kB ", "Konami 16kB", "Konami5 8kB  ", "Konami4 8kB", "ASCII 8kB     ", "ASCII 16kB"};
}

std::vector<std::string> Form1Controls::fmPacModes()
{
    return {"FM-PAC OFF", "FM-PAC OPL2 (Adlib)", "FM-PAC MPU401 (MIDI)", "FM-PAC MPU401 & OPL2"};
}

} // namespace fern

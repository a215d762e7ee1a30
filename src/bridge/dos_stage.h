#pragma once

#include <set>
#include <string>
#include <vector>

namespace fern::bridge {

/// A DOS 8.3 name for `fileName` (upper case, at most 8 letters, a dot and 3 more, only letters
/// DOS allows) that is not in `taken`: a clash gets "~1", "~2" … at the end of its first part.
std::string dosName(const std::string& fileName, const std::set<std::string>& taken);

/// A folder of our own for one run of a DOS program under DOSBox, removed again with this object.
/// Its drive C: holds symbolic links with 8.3 names to the files the program is given (so what
/// the program writes reaches the player's own files), the program's folder as C:\EMU, and the
/// option file with its paths turned into those DOS names.
class DosStage {
public:
    /// Makes the folder under $TMPDIR (under /tmp when $TMPDIR would put a blank or another
    /// character DOSBox cannot mount into the path). Throws std::runtime_error when it cannot.
    DosStage();
    ~DosStage();
    DosStage(const DosStage&) = delete;
    DosStage& operator=(const DosStage&) = delete;

    /// Stages `program` with `arguments` as the launcher gives them ("@OPTIONFILE" among them) and
    /// returns DOSBox's arguments: its own settings (cycles=max), drive C:, the program and exit.
    std::vector<std::string> prepare(const std::string& program, const std::vector<std::string>& arguments);

private:
    std::string link(const std::string& path);
    std::string translatedOptionFile(const std::string& path);

    std::string m_folder;
    std::string m_drive;
    std::set<std::string> m_taken;
};

} // namespace fern::bridge

#pragma once

#include "core/paths.h"

#include <string>

namespace fern {

class FileSystem;

/// The settings file settings.CFG in the application directory, found whatever the letter case
/// of its name.
class SettingsFile {
public:
    SettingsFile(FileSystem& files, const AppPaths& paths) : m_files(files), m_paths(paths) {}

    /// The file's whole text; fails with "Cannot open file %s" when it cannot be read, is no
    /// regular file or is far too large for a settings line.
    std::string read() const;
    /// Replaces the file with `line` and a CR LF; fails with "Cannot create file %s".
    void write(const std::string& line);

private:
    FileSystem& m_files;
    const AppPaths& m_paths;
};

} // namespace fern

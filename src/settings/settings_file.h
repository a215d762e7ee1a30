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

    /// The file's text, of a file over 2 MB its first 2 MB; fails with "Cannot open file %s" when it
    /// cannot be read or is no regular file.
    std::string read() const;
    /// Replaces the file with `line` and a CR LF; fails with "Cannot create file %s".
    void write(const std::string& line);

private:
    FileSystem& m_files;
    const AppPaths& m_paths;
};

} // namespace fern

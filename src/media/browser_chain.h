#pragma once

// The file browser chain: the drive list moves the directory list, which moves the file list.

#include "media/media_controls.h"

#include <map>
#include <string>

namespace fern {

class FileSystem;

class BrowserChain {
public:
    BrowserChain(BrowserControls& controls, const FileSystem& files) : m_controls(controls), m_files(files) {}

    /// A volume was chosen: the directory list goes to the folder last shown under it, or to its
    /// root when that folder has gone since.
    void driveChanged();
    /// The directory list moved: the file list follows, and the volume remembers the folder.
    void directoryChanged();
    /// Shows the volume of the listed directory and remembers the directory under it.
    void rememberDirectory();

private:
    BrowserControls& m_controls;
    const FileSystem& m_files;
    /// The last directory shown under each volume, so choosing a volume returns there.
    std::map<std::string, std::string> m_lastDirectory;
};

} // namespace fern

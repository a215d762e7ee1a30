#include "media/browser_chain.h"

#include "platform/file_system.h"

namespace fern {

void BrowserChain::driveChanged()
{
    const DriveList& drives = m_controls.DriveComboBox1;
    const int index = drives.itemIndex();
    if (index < 0)
        return;
    const std::string& volume = drives.items()[static_cast<std::size_t>(index)];
    const auto last = m_lastDirectory.find(volume);
    const bool returns = last != m_lastDirectory.end() && m_files.isDirectory(last->second);
    m_controls.DirectoryListBox1.setDirectory(returns ? last->second : volume);
}

void BrowserChain::directoryChanged()
{
    rememberDirectory();
    m_controls.FileListBox1.setDirectory(m_controls.DirectoryListBox1.directory());
}

void BrowserChain::rememberDirectory()
{
    DriveList& drives = m_controls.DriveComboBox1;
    drives.showVolumeOf(m_controls.DirectoryListBox1.directory());
    if (const int index = drives.itemIndex(); index >= 0)
        m_lastDirectory[drives.items()[static_cast<std::size_t>(index)]] = m_controls.DirectoryListBox1.directory();
}

} // namespace fern

#include "msx/form1.h"

// The file browser chain: the drive list moves the directory list, which moves the file list,
// whose selection fills slot 1 or drive A.

#include "platform/file_system.h"

namespace fern {

void TForm1::driveChanged()
{
    const int index = DriveComboBox1.itemIndex();
    if (index < 0)
        return;
    const std::string& volume = DriveComboBox1.items()[static_cast<std::size_t>(index)];
    const auto last = m_lastDirectory.find(volume);
    // A folder that has gone since it was last listed sends the player to the volume's root.
    DirectoryListBox1.setDirectory(last != m_lastDirectory.end() && m_seams.files.isDirectory(last->second) ? last->second
                                                                                                       : volume);
}

void TForm1::directoryChanged()
{
    rememberDirectory();
    FileListBox1.setDirectory(DirectoryListBox1.directory());
}

void TForm1::rememberDirectory()
{
    DriveComboBox1.showVolumeOf(DirectoryListBox1.directory(), m_paths.separator());
    if (const int index = DriveComboBox1.itemIndex(); index >= 0)
        m_lastDirectory[DriveComboBox1.items()[static_cast<std::size_t>(index)]] = DirectoryListBox1.directory();
}

void TForm1::fileListChanged()
{
    editname.setText(FileListBox1.itemIndex() >= 0 ? FileListBox1.selectedText() : FileListBox1.mask());
    FileListBox1Change();
}

void TForm1::FileListBox1Change()
{
    if (FileListBox1.mask() == "*.rom" && (slotatext.caption() == "None" || editname.text() != "*.rom")) {
        placeCartridge(FileListBox1.fileName(), editname.text());
        searchgame();
    }
    if (FileListBox1.mask() == "*.dsk" && (diskatext.caption() == "drivea.dsk" || editname.text() != "*.dsk")) {
        placeDisk(FileListBox1.fileName(), editname.text());
        searchgame();
    }
    linecreate();
}

void TForm1::FilterComboBox1Change()
{
    showTip({"MSX-Roms are cartridge images.", "MSX-Disks are floppy images.", "The extension used for these images",
             "are <filename>.dsk and <filename>.rom", "Floppydisk images which contain more",
             "then 1 disk can be selected by pressing", "CTRL+1..9 during MSX emulation.", "", "Remember:",
             "A catridge always overrules the diskdrive!"});
}

} // namespace fern

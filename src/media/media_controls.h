#pragma once

// The main window's controls of the media: the file browser, and the labels and buttons of the
// cartridge slots and disk drives in the "I/O control" group (the slots' mapper lists are options).

#include "controls/controls.h"
#include "media/file_browser.h"

#include <string>

namespace fern {

class FileSystem;

struct BrowserControls : ControlGroup {
    /// The lists read `files`; the directory and file lists start in `startDirectory`.
    BrowserControls(const FileSystem& files, const std::string& startDirectory)
        : DirectoryListBox1(*this, "DirectoryListBox1", files),
          FileListBox1(*this, "FileListBox1", files, startDirectory, "*.rom")
    {
    }

    /// The volumes ("drives") to browse.
    DriveList DriveComboBox1{*this, "DriveComboBox1"};
    /// The folder list.
    DirectoryList DirectoryListBox1;
    /// The game files of the folder that match the filter.
    FileList FileListBox1;
    /// The filter: cartridges ("MSX-Roms", *.rom) or disks ("MSX-Disks", *.dsk).
    Combo FilterComboBox1{*this, "FilterComboBox1", {"MSX-Roms", "MSX-Disks"}};
    /// The selected file's name, or the filter's mask with none selected.
    Edit editname{*this, "editname", "*.rom"};
};

struct IoControls : ControlGroup {
    /// The name of the cartridge in slot 1.
    Label slotatext{*this, "slotatext", "None"};
    /// Empties slot 1.
    Button Clear1{*this, "Clear1", "->"};
    /// The name of the cartridge in slot 2.
    Label slotbtext{*this, "slotbtext", "None"};
    /// Empties slot 2.
    Button Clear2{*this, "Clear2", "->"};
    /// The name of the disk in drive A.
    Label diskatext{*this, "diskatext", "drivea.dsk"};
    /// Puts the blank default disk back into drive A.
    Button Button1{*this, "Button1", "->"};
    /// The name of the disk in drive B.
    Label diskbtext{*this, "diskbtext", "driveb.dsk"};
    /// Puts the blank default disk back into drive B.
    Button Button3{*this, "Button3", "->"};
    /// Moves the cartridge from slot 1 to slot 2.
    Button BitBtn1{*this, "BitBtn1", ""};
    /// Moves the disk from drive A to drive B.
    Button BitBtn2{*this, "BitBtn2", ""};
};

} // namespace fern

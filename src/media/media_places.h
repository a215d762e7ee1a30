#pragma once

// Where the emulated machine's media are: the cartridges of slots 1 and 2, the disks of drives A
// and B, and the medium last chosen, which the Brain looks up.

#include "core/paths.h"
#include "media/media_controls.h"

#include <string>
#include <string_view>
#include <vector>

namespace fern {

class MediaPlaces {
public:
    MediaPlaces(IoControls& controls, const AppPaths& paths) : m_controls(controls), m_paths(paths) {}

    /// The start: both drives hold their blank default disks and slot 1 holds nothing.
    void start();

    /// A cartridge goes into slot 1 and becomes the current medium.
    void placeCartridge(const std::string& path, const std::string& name);
    /// A disk goes into drive A and becomes the current medium.
    void placeDisk(const std::string& path, const std::string& name);
    /// The file list had no item selected: slot 1 gets no path, and its label and the current
    /// medium get the list's mask, the sign of it that `tidyMasks` clears from the label.
    void placeCartridgeMask(const std::string& mask);
    /// The same for drive A: its mask puts both default disks back at the next `tidyMasks`.
    void placeDiskMask(const std::string& mask);
    /// Whether the current medium is a file list's mask: no file was chosen, whatever a text
    /// says (a file may be named "*.rom").
    bool nothingSelected() const { return m_currentIsMask; }
    /// A cartridge goes into slot 2, with the leading blank that a move down gives it too.
    void placeInSlot2(const std::string& path, const std::string& name);
    /// A disk goes into drive B.
    void placeInDriveB(const std::string& path, const std::string& name);

    /// Slot 1 is emptied and no medium is chosen.
    void clearSlot1();
    void clearSlot2();
    /// A drive gets its blank default disk back.
    void restoreDriveA();
    void restoreDriveB();
    /// Another disk goes into drive A as a drive's own button puts one there: the path and the
    /// label change, the current medium stays.
    void changeDriveA(const std::string& path, const std::string& name);
    /// The cartridge of slot 1 moves to slot 2; false (nothing moves) while slot 1 is empty.
    bool moveCartridgeDown();
    /// The disk of drive A moves to drive B, and drive A gets its default disk back.
    void moveDiskDown();
    /// The labels that the file list may have left holding its mask are tidied: drive A's mask
    /// puts both default disks back, slot 1's becomes "None" (its path stays).
    void tidyMasks();

    /// The name of the cartridge the machine starts: slot 1's, else slot 2's; empty without one.
    std::string cartridgeName() const
    {
        return !SlotAPath.empty() ? m_controls.slotatext.caption()
                                  : !SlotBPath.empty() ? m_controls.slotbtext.caption() : std::string();
    }
    /// The drive default: the application directory's disks folder and the image name.
    std::string defaultDisk(std::string_view image) const { return m_paths.path({"disks", image}); }
    /// Drive B's disk image file: DiskBPath without the blank that its default carries for the
    /// command line.
    std::string driveBImage() const
    {
        return DiskBPath == defaultDisk("driveb.dsk ") ? defaultDisk("driveb.dsk") : DiskBPath;
    }

    /// The player's own media in the machine, as the history keeps them: the cartridges of slots 1
    /// and 2, then the disks of drives A and B that are not the application's blank ones.
    std::vector<std::string> playersMedia() const;

    std::string CurrentMedium;
    std::string SlotAPath;
    /// Always begins with a blank once it holds a cartridge.
    std::string SlotBPath;
    std::string DiskAPath;
    std::string DiskBPath;

private:
    IoControls& m_controls;
    const AppPaths& m_paths;
    /// Which labels hold a file list's mask, and whether the current medium is one.
    bool m_slot1Mask = false;
    bool m_driveAMask = false;
    bool m_currentIsMask = false;
};

} // namespace fern

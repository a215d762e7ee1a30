#include "media/media_places.h"

namespace fern {

void MediaPlaces::start()
{
    DiskAPath = defaultDisk("drivea.dsk");
    DiskBPath = defaultDisk("driveb.dsk");
    SlotAPath.clear();
}

std::vector<std::string> MediaPlaces::playersMedia() const
{
    std::vector<std::string> media;
    // Slot 2's path keeps the blank that separates it in the line.
    for (const std::string& path : {SlotAPath, SlotBPath.empty() ? SlotBPath : SlotBPath.substr(1)})
        if (!path.empty())
            media.push_back(path);
    if (DiskAPath != defaultDisk("drivea.dsk") && !DiskAPath.empty())
        media.push_back(DiskAPath);
    if (const std::string diskB = driveBImage(); diskB != defaultDisk("driveb.dsk") && !diskB.empty())
        media.push_back(diskB);
    return media;
}

void MediaPlaces::placeCartridge(const std::string& path, const std::string& name)
{
    SlotAPath = path;
    m_controls.slotatext.setCaption(name);
    CurrentMedium = name;
    m_slot1Mask = m_currentIsMask = false;
}

void MediaPlaces::placeDisk(const std::string& path, const std::string& name)
{
    DiskAPath = path;
    m_controls.diskatext.setCaption(name);
    CurrentMedium = name;
    m_driveAMask = m_currentIsMask = false;
}

void MediaPlaces::placeCartridgeMask(const std::string& mask)
{
    placeCartridge("", mask);
    m_slot1Mask = m_currentIsMask = true;
}

void MediaPlaces::placeDiskMask(const std::string& mask)
{
    placeDisk("", mask);
    m_driveAMask = m_currentIsMask = true;
}

void MediaPlaces::placeInSlot2(const std::string& path, const std::string& name)
{
    SlotBPath = " " + path;
    m_controls.slotbtext.setCaption(name);
}

void MediaPlaces::placeInDriveB(const std::string& path, const std::string& name)
{
    DiskBPath = path;
    m_controls.diskbtext.setCaption(name);
}

void MediaPlaces::clearSlot1()
{
    SlotAPath.clear();
    m_controls.slotatext.setCaption("None");
    CurrentMedium = "None";
    m_slot1Mask = m_currentIsMask = false;
}

void MediaPlaces::clearSlot2()
{
    SlotBPath.clear();
    m_controls.slotbtext.setCaption("None");
}

void MediaPlaces::restoreDriveA()
{
    DiskAPath = defaultDisk("drivea.dsk");
    m_controls.diskatext.setCaption("drivea.dsk");
    m_driveAMask = false;
}

void MediaPlaces::changeDriveA(const std::string& path, const std::string& name)
{
    DiskAPath = path;
    m_controls.diskatext.setCaption(name);
    m_driveAMask = false;
}

void MediaPlaces::restoreDriveB()
{
    // The blank after the name is the program's own: the command line shows two blanks there.
    DiskBPath = defaultDisk("driveb.dsk ");
    m_controls.diskbtext.setCaption("driveb.dsk");
}

bool MediaPlaces::moveCartridgeDown()
{
    if (m_controls.slotatext.caption() == "None")
        return false;
    m_controls.slotbtext.setCaption(m_controls.slotatext.caption());
    SlotBPath = " " + SlotAPath;
    SlotAPath.clear();
    m_controls.slotatext.setCaption("None");
    return true;
}

void MediaPlaces::moveDiskDown()
{
    m_controls.diskbtext.setCaption(m_controls.diskatext.caption());
    DiskBPath = DiskAPath;
    m_controls.diskatext.setCaption("drivea.dsk");
    DiskAPath = defaultDisk("drivea.dsk");
    m_driveAMask = false;
}

void MediaPlaces::tidyMasks()
{
    if (m_driveAMask) {
        m_driveAMask = false;
        DiskAPath = defaultDisk("drivea.dsk");
        m_controls.diskatext.setCaption("drivea.dsk");
        DiskBPath = defaultDisk("driveb.dsk");
        m_controls.diskbtext.setCaption("driveb.dsk");
    }
    if (m_slot1Mask) {
        m_slot1Mask = false;
        m_controls.slotatext.setCaption("None");
    }
}

} // namespace fern

#include "msx/form1.h"

#include "platform/file_system.h"

namespace fern {

namespace {

enum class Kind { Cartridge, Disk, Other };

Kind kindOf(const std::string& path, char separator)
{
    const std::string extension = extensionOf(fileNameOf(path, separator));
    if (equalsNoCase(extension, ".rom"))
        return Kind::Cartridge;
    if (equalsNoCase(extension, ".dsk"))
        return Kind::Disk;
    return Kind::Other;
}

// Where a file of this kind goes when dropped on `target`; the window at large takes a file as
// the program's argument would: a cartridge to slot 1, a disk to drive A.
std::optional<DropTarget> placeFor(DropTarget target, Kind kind)
{
    switch (target) {
    case DropTarget::Window:
        if (kind == Kind::Other)
            return std::nullopt;
        return kind == Kind::Cartridge ? DropTarget::Slot1 : DropTarget::DriveA;
    case DropTarget::Slot1:
    case DropTarget::Slot2:
        return kind == Kind::Cartridge ? std::optional(target) : std::nullopt;
    case DropTarget::DriveA:
    case DropTarget::DriveB:
        return kind == Kind::Disk ? std::optional(target) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool TForm1::acceptsDrop(DropTarget target, const std::string& path) const
{
    return placeFor(target, kindOf(path, m_paths.separator())) && m_seams.files.isFile(path);
}

void TForm1::dropFile(DropTarget target, const std::string& path)
{
    if (!acceptsDrop(target, path))
        return;
    const std::string name = fileNameOf(path, m_paths.separator());
    // As the file list would put it there, without moving the file list.
    switch (*placeFor(target, kindOf(path, m_paths.separator()))) {
    case DropTarget::Slot1:
        placeCartridge(path, name);
        searchgame();
        break;
    case DropTarget::Slot2:
        // The leading blank is the one that moving a cartridge down to slot 2 gives it too.
        SlotBPath = " " + path;
        slotbtext.setCaption(name);
        break;
    case DropTarget::DriveA:
        placeDisk(path, name);
        searchgame();
        break;
    case DropTarget::DriveB:
        DiskBPath = path;
        diskbtext.setCaption(name);
        break;
    case DropTarget::Window:
        break;
    }
    linecreate();
}

} // namespace fern

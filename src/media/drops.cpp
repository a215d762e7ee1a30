#include "media/drops.h"

#include "core/paths.h"

namespace fern {

namespace {

enum class Kind { Cartridge, Disk, Other };

Kind kindOf(std::string_view path)
{
    const std::string extension = extensionOf(fileNameOf(path));
    if (equalsNoCase(extension, ".rom"))
        return Kind::Cartridge;
    if (equalsNoCase(extension, ".dsk"))
        return Kind::Disk;
    return Kind::Other;
}

} // namespace

std::optional<DropTarget> dropPlace(DropTarget target, std::string_view path)
{
    const Kind kind = kindOf(path);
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

} // namespace fern

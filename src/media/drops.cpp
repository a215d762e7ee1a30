#include "media/drops.h"

#include "core/paths.h"
#include "library/game_file.h"

namespace fern {

namespace {

enum class Kind { Cartridge, Disk, Zip, Other };

Kind kindOf(std::string_view path)
{
    const std::string name = fileNameOf(path);
    if (const auto kind = library::gameKindOfName(name))
        return *kind == library::GameKind::Cartridge ? Kind::Cartridge : Kind::Disk;
    return library::isZipName(name) ? Kind::Zip : Kind::Other;
}

} // namespace

std::optional<DropTarget> dropPlace(DropTarget target, std::string_view path)
{
    const Kind kind = kindOf(path);
    switch (target) {
    case DropTarget::Window:
        // A zip's kind is its first entry's, which its name does not tell.
        if (kind == Kind::Other || kind == Kind::Zip)
            return std::nullopt;
        return kind == Kind::Cartridge ? DropTarget::Slot1 : DropTarget::DriveA;
    case DropTarget::Slot1:
    case DropTarget::Slot2:
        return kind == Kind::Cartridge || kind == Kind::Zip ? std::optional(target) : std::nullopt;
    case DropTarget::DriveA:
    case DropTarget::DriveB:
        return kind == Kind::Disk || kind == Kind::Zip ? std::optional(target) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace fern

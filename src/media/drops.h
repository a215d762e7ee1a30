#pragma once

#include <optional>
#include <string_view>

namespace fern {

/// Where on the main window a file is dropped: one of the two cartridge slots or the two drives,
/// or anywhere else.
enum class DropTarget { Slot1, Slot2, DriveA, DriveB, Window };

/// Where a file dropped on `target` goes, by its name's extension in any letter case: a cartridge
/// (*.rom) only on a slot, a disk (*.dsk) only on a drive, and on the window at large where the
/// program's argument would put it (a cartridge to slot 1, a disk to drive A). Nothing for a file
/// that `target` does not take.
std::optional<DropTarget> dropPlace(DropTarget target, std::string_view path);

} // namespace fern

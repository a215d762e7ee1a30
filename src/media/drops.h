#pragma once

#include <optional>
#include <string_view>

namespace fern {

/// Where on the main window a file is dropped: one of the two cartridge slots or the two drives,
/// or anywhere else.
enum class DropTarget { Slot1, Slot2, DriveA, DriveB, Window };

/// Where a file dropped on `target` goes, by its name's extension in any letter case: a cartridge
/// (*.rom, *.mx1, *.mx2, *.ri, gzipped too) only on a slot, a disk (*.dsk, *.di1, *.di2, *.xsa,
/// *.dmk, gzipped too) only on a drive, and on the window at large where the program's argument
/// would put it (a cartridge to slot 1, a disk to drive A). A zip goes where it is dropped on a
/// slot or drive, and not on the window at large. Nothing for a file that `target` does not take.
std::optional<DropTarget> dropPlace(DropTarget target, std::string_view path);

} // namespace fern

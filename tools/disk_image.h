#pragma once

#include <cstdint>
#include <vector>

namespace fern::tools {

/// The bytes of a blank 720 KB MSX-DOS disk (FAT12, media byte F9).
std::vector<std::uint8_t> blankMsxDosDisk();

} // namespace fern::tools

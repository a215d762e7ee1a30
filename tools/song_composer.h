#pragma once

#include <cstdint>
#include <vector>

namespace fern::tools {

/// How many background songs the application directory gets: music/1.mid ... music/72.mid.
inline constexpr int songCount = 72;

/// Song `number` (1..songCount) as a format 1 Standard MIDI File of about 30 to 60 seconds: a
/// melody, a chord part, a bass line and drums in a key, tempo and instruments of its own. The
/// same number gives the same bytes on every run and every machine.
std::vector<std::uint8_t> composeSong(int number);

} // namespace fern::tools

#pragma once

#include "bridge/option_line.h"
#include "options/launch_file.h"

#include <optional>
#include <string>

namespace fern::bridge {

/// The launch file's facts; nothing when `text` is not a launch file the launcher wrote, or one of
/// its paths holds a NUL or is too long for the system.
std::optional<LaunchFacts> readLaunchFile(const std::string& text);

/// The option line `line` split with the launch file's paths: each place holds the path the
/// launcher wrote there, byte for byte, and the switches are read only from what lies between
/// the drive B path and the tape, so no file name is taken for a switch. Nothing when the line
/// is not built around those paths as the launcher builds it.
std::optional<OptionLine> optionLineOf(const std::string& line, const LaunchFacts& facts);

} // namespace fern::bridge

#pragma once

#include <string>

namespace fern {

/// The folder that holds the running program, as the file system's bytes with a trailing '/'
/// (links in its path resolved by the kernel). Empty when /proc is not mounted.
std::string executableDirectory();

} // namespace fern

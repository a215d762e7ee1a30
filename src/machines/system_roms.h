#pragma once

#include <cstddef>
#include <string>

namespace fern::machines {

/// The largest system ROM copied: a turbo R's firmware is 4 MB.
inline constexpr std::size_t SystemRomLimit = 8u << 20;

/// Copies the regular file `source` (up to SystemRomLimit, a zip or gzip as it is) into `folder`
/// (made when missing) under its own name, or a free one beside it when that is taken by other
/// bytes: never over a file there, never moving the source. Returns what happened, in the
/// player's words.
std::string copySystemRom(const std::string& source, const std::string& folder);

/// Writes `text` to `path` through a new file renamed over it (the old file's permissions kept),
/// so a reader sees the old or the new file whole. Returns the reason when it could not.
std::string replaceFile(const std::string& path, const std::string& text);

} // namespace fern::machines

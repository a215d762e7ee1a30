#pragma once

#include <stdexcept>
#include <string>

namespace fern {

/// A failure the player is told about. It ends the handler in progress and every handler that
/// called it; the point where the event entered the core shows its text in the error box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

/// "Cannot open file %s": a file to read is missing or cannot be read.
[[nodiscard]] Error cannotOpenFile(const std::string& path);
/// "Cannot create file %s": a file to write cannot be written.
[[nodiscard]] Error cannotCreateFile(const std::string& path);
/// "'%s' is not a valid integer value": text read where a number was expected.
[[nodiscard]] Error notAnInteger(const std::string& text);

} // namespace fern

#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace fern {

/// A failure the player is told about. It ends the handler in progress and every handler that
/// called it; the point where the event entered the core shows its text in the error box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& text, std::string details = {})
        : std::runtime_error(text), m_details(std::move(details))
    {
    }
    /// What a curious player may read behind the error box's details button (a library's own
    /// report); empty for most errors.
    const std::string& details() const { return m_details; }

private:
    std::string m_details;
};

/// A report of several lines as an error: its first line is the text, the rest (blank lines
/// around it dropped) the details.
[[nodiscard]] Error reportedError(const std::string& report);
/// The details of `failure` when it is an Error, else none.
[[nodiscard]] std::string detailsOf(const std::exception& failure);

/// "Cannot open file %s": a file to read is missing or cannot be read.
[[nodiscard]] Error cannotOpenFile(const std::string& path);
/// "Cannot create file %s": a file to write cannot be written.
[[nodiscard]] Error cannotCreateFile(const std::string& path);
/// "'%s' is not a valid integer value": text read where a number was expected.
[[nodiscard]] Error notAnInteger(const std::string& text);

} // namespace fern

#include "core/error.h"

namespace fern {

Error cannotOpenFile(const std::string& path) { return Error("Cannot open file " + path); }

Error cannotCreateFile(const std::string& path) { return Error("Cannot create file " + path); }

Error reportedError(const std::string& report)
{
    const auto end = report.find('\n');
    if (end == std::string::npos)
        return Error(report);
    const auto first = report.find_first_not_of('\n', end);
    const auto last = report.find_last_not_of('\n');
    return Error(report.substr(0, end), first == std::string::npos ? "" : report.substr(first, last - first + 1));
}

std::string detailsOf(const std::exception& failure)
{
    const auto* error = dynamic_cast<const Error*>(&failure);
    return error ? error->details() : std::string();
}

Error notAnInteger(const std::string& text) { return Error("'" + text + "' is not a valid integer value"); }

} // namespace fern

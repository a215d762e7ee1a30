#pragma once

#include <optional>
#include <string>

namespace fern {

/// The program `name` as the shell would find it: a name holding '/' is taken as it is, any other
/// is looked up in the folders of $PATH. Nothing when no executable file of that name is found.
std::optional<std::string> findProgram(const std::string& name);

/// Whether `path` names a regular file that we may execute.
bool isExecutableFile(const std::string& path);

} // namespace fern

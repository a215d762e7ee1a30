#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fern {

/// The one local file that a `text/uri-list` (the bytes a file manager drops) names, as the file
/// system's bytes: `file:` URIs with an empty host or "localhost", percent escapes decoded byte by
/// byte, comment lines skipped. Nothing when the list names no file, several, another host, or
/// holds a malformed escape or a decoded NUL byte.
std::optional<std::string> singleLocalFile(std::string_view uriList);

} // namespace fern

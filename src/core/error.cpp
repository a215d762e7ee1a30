#include "core/error.h"

namespace fern {

Error cannotOpenFile(const std::string& path) { return Error("Cannot open file " + path); }

Error cannotCreateFile(const std::string& path) { return Error("Cannot create file " + path); }

Error notAnInteger(const std::string& text) { return Error("'" + text + "' is not a valid integer value"); }

} // namespace fern

#pragma once

// How the main window's option texts are written into a game record.

#include <string>

namespace fern {

/// The number an item such as "256Kb Ram" begins with, as the game record stores it.
inline std::string leadingNumber(const std::string& item)
{
    return item.substr(0, item.find_first_not_of("0123456789"));
}

/// The record's SCC text for the SCC list's shown text: "No", "Yes", or empty without a selection.
inline std::string sccRecordText(const std::string& shown)
{
    return shown == "SCC OFF" ? "No" : shown == "SCC ON" ? "Yes" : "";
}

} // namespace fern

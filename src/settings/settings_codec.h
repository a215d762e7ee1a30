#pragma once

// The settings line of settings.CFG: sixteen one-digit fields (the option lists' indexes and the
// sound quality), the volume in one or two digits, "#", the CPU speed and "00".

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

struct SettingsValues {
    /// Fields 1 to 16 in file order (see SettingsFields in settings_fields.h).
    std::array<int, 16> singles{};
    int volume = 15;
    int speed = 100;
};

/// The settings line without its line break. Speeds below 100 get leading zeros to three digits,
/// so that they read back unchanged. Fails with a message naming the first field that holds no
/// item (a negative index), since such a line could not be read back.
std::string formatSettings(const SettingsValues& values);

/// What a read found, in file order, up to the first field that is not a number.
struct SettingsRead {
    std::vector<int> singles;          ///< the fields 1..16 that were read
    std::optional<int> volume;
    std::optional<int> speed;
    std::optional<std::string> badText; ///< the characters of the field that is not a number
};

/// Reads a settings text. Never reads outside `text`; anything after the fields is ignored.
SettingsRead readSettings(std::string_view text);

} // namespace fern

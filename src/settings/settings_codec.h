#pragma once

// The settings line of settings.CFG: one digit per list (and for the sound quality), the volume in
// one or two digits, "#", the CPU speed and "00". Which option stands where is the option table's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class OptionControls;

struct SettingsValues {
    /// The one-digit fields in file order.
    std::vector<int> digits;
    int volume = 15;
    int speed = 100;
};

/// The settings line without its line break. Speeds below 100 get leading zeros to three digits,
/// so that they read back unchanged. A negative field cannot be read back: the caller checks.
std::string formatSettings(const SettingsValues& values);

/// What a read found, in file order, up to the first field that is not a number.
struct SettingsRead {
    std::vector<int> digits;            ///< the one-digit fields that were read
    std::optional<int> volume;
    std::optional<int> speed;
    std::optional<std::string> badText; ///< the characters of the field that is not a number
};

/// Reads a settings text of `digitCount` one-digit fields. Never reads outside `text`; anything
/// after the fields is ignored.
SettingsRead readSettings(std::string_view text, std::size_t digitCount);

/// The settings line for the options' present values. Fails with a message naming the first
/// list that has no item selected, since such a line could not be read back.
std::string settingsLine(const OptionControls& options);

/// Gives the settings text's values to the options, in file order: lists are selected without
/// running a handler, sliders are moved (clamped; their change handlers run). Stops at the first
/// field that is not a number and fails with "'%s' is not a valid integer value"; the fields
/// before it stay applied.
void applySettings(OptionControls& options, std::string_view text);

} // namespace fern

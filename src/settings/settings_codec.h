#pragma once

// The settings line of settings.CFG: one digit per list (and for the sound quality), the volume in
// one or two digits, "#", the CPU speed and "00". Which option stands where is the option table's.
//
// A new option's setting goes into the tail, one digit per option after the "00"
// (SettingsPlace::Kind::Tail), never among the first sixteen digits: a digit added there would
// move the volume and the speed, and every file written before would load wrongly. A tail field
// of 0 is the option's first item: trailing zeros are not written, so while the new options stand
// at their first items the line is byte for byte what older versions wrote, and a field that a
// file lacks (an older file's line break included) reads as 0.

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
    /// The tail's one-digit fields, after the "00"; trailing zeros are left out.
    std::vector<int> tail;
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
    std::vector<int> tail;              ///< the tail's fields once the speed was read; 0 for each missing
};

/// Reads a settings text of `digitCount` one-digit fields and `tailCount` tail fields. Never reads
/// outside `text`; anything after the fields is ignored. The tail ends quietly at its first
/// character that is no digit (the line break of an older file): that is no error, and each tail
/// field from there on reads as 0.
SettingsRead readSettings(std::string_view text, std::size_t digitCount, std::size_t tailCount = 0);

/// The settings line for the options' present values. Fails with a message naming the first
/// list that has no item selected, since such a line could not be read back.
std::string settingsLine(const OptionControls& options);

/// Gives the settings text's values to the options, in file order: lists are selected without
/// running a handler, sliders are moved (clamped; their change handlers run). Stops at the first
/// field that is not a number and fails with "'%s' is not a valid integer value"; the fields
/// before it stay applied. A tail field the text lacks selects its option's first item.
void applySettings(OptionControls& options, std::string_view text);

} // namespace fern

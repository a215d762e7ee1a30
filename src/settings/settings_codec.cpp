#include "settings/settings_codec.h"

#include "core/error.h"
#include "settings/settings_fields.h"

#include <algorithm>

namespace fern {

std::string formatSettings(const SettingsValues& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.singles.size(); ++i) {
        if (values.singles[i] < 0)
            throw Error(std::string("Cannot save the settings: no item is selected for the ") +
                        SettingsFields[i].name + ".");
        line += std::to_string(values.singles[i]);
    }
    line += std::to_string(values.volume);
    line += '#';
    std::string speed = std::to_string(values.speed);
    if (values.speed >= 0 && speed.size() < 3)
        speed.insert(0, 3 - speed.size(), '0');
    line += speed;
    line += "00";
    return line;
}

namespace {

/// `length` characters from `position` (0-based), as many as there are.
std::string_view field(std::string_view text, std::size_t position, std::size_t length)
{
    return position >= text.size() ? std::string_view() : text.substr(position, length);
}

std::optional<int> digits(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

SettingsRead readSettings(std::string_view text)
{
    SettingsRead read;
    const auto take = [&](std::string_view characters) -> std::optional<int> {
        const auto value = digits(characters);
        if (!value)
            read.badText = std::string(characters);
        return value;
    };
    for (std::size_t position = 0; position < 16; ++position) {
        const auto value = take(field(text, position, 1));
        if (!value)
            return read;
        read.singles.push_back(*value);
    }
    // The first volume character is converted alone before the pair, so a bad one is named alone.
    if (!take(field(text, 16, 1)))
        return read;
    // The volume has one digit when "#" follows at position 18, else two.
    const bool oneDigit = field(text, 17, 1) == "#";
    read.volume = take(field(text, 16, oneDigit ? 1 : 2));
    if (!read.volume)
        return read;
    read.speed = take(field(text, oneDigit ? 18 : 19, 3));
    return read;
}

} // namespace fern

#include "settings/settings_codec.h"

#include "core/error.h"
#include "options/option_controls.h"

#include <algorithm>

namespace fern {

namespace {

using Place = SettingsPlace::Kind;

/// The rows of the one-digit fields of `place` (Digit or Tail), in file order.
std::vector<const OptionRow*> digitRows(const OptionTable& table, Place place = Place::Digit)
{
    std::vector<const OptionRow*> rows;
    for (const OptionRow& row : table)
        if (row.settings.kind == place)
            rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const OptionRow* a, const OptionRow* b) { return a->settings.position < b->settings.position; });
    return rows;
}

const OptionRow* rowAt(const OptionTable& table, Place place)
{
    const auto found = std::find_if(table.begin(), table.end(), [place](const OptionRow& row) { return row.settings.kind == place; });
    return found == table.end() ? nullptr : &*found;
}

/// `length` characters from `position` (0-based), as many as there are.
std::string_view field(std::string_view text, std::size_t position, std::size_t length)
{
    return position >= text.size() ? std::string_view() : text.substr(position, length);
}

/// Only decimal digits count: a sign is as wrong as a letter.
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

std::string formatSettings(const SettingsValues& values)
{
    std::string line;
    for (const int digit : values.digits)
        line += std::to_string(digit);
    line += std::to_string(values.volume);
    line += '#';
    std::string speed = std::to_string(values.speed);
    if (values.speed >= 0 && speed.size() < 3)
        speed.insert(0, 3 - speed.size(), '0');
    line += speed;
    line += "00";
    auto end = values.tail.end();
    while (end != values.tail.begin() && *(end - 1) == 0)
        --end;
    for (auto digit = values.tail.begin(); digit != end; ++digit)
        line += std::to_string(*digit);
    return line;
}

SettingsRead readSettings(std::string_view text, std::size_t digitCount, std::size_t tailCount)
{
    SettingsRead read;
    const auto take = [&](std::string_view characters) -> std::optional<int> {
        const auto value = digits(characters);
        if (!value)
            read.badText = std::string(characters);
        return value;
    };
    for (std::size_t position = 0; position < digitCount; ++position) {
        const auto value = take(field(text, position, 1));
        if (!value)
            return read;
        read.digits.push_back(*value);
    }
    const std::size_t at = digitCount;
    // The first volume character is converted alone before the pair, so a bad one is named alone.
    if (!take(field(text, at, 1)))
        return read;
    // The volume has one digit when "#" follows it, else two.
    const bool oneDigit = field(text, at + 1, 1) == "#";
    read.volume = take(field(text, at, oneDigit ? 1 : 2));
    if (!read.volume)
        return read;
    const std::size_t speedAt = oneDigit ? at + 2 : at + 3;
    read.speed = take(field(text, speedAt, 3));
    if (!read.speed)
        return read;
    // The tail follows the speed's three characters and the "00".
    bool ended = false;
    for (std::size_t position = speedAt + 5; read.tail.size() < tailCount; ++position) {
        const auto value = ended ? std::nullopt : digits(field(text, position, 1));
        ended = !value;
        read.tail.push_back(value.value_or(0));
    }
    return read;
}

std::string settingsLine(const OptionControls& options)
{
    SettingsValues values;
    const auto valueOf = [&](const OptionRow* row) {
        const int value = options.value(*row);
        if (value < 0)
            throw Error("Cannot save the settings: no item is selected for the " + row->settings.name + ".");
        return value;
    };
    for (const OptionRow* row : digitRows(options.table()))
        values.digits.push_back(valueOf(row));
    if (const OptionRow* volume = rowAt(options.table(), Place::Volume))
        values.volume = options.value(*volume);
    if (const OptionRow* speed = rowAt(options.table(), Place::Speed))
        values.speed = options.value(*speed);
    for (const OptionRow* row : digitRows(options.table(), Place::Tail))
        values.tail.push_back(valueOf(row));
    return formatSettings(values);
}

void applySettings(OptionControls& options, std::string_view text)
{
    const auto rows = digitRows(options.table());
    const auto tailRows = digitRows(options.table(), Place::Tail);
    const SettingsRead read = readSettings(text, rows.size(), tailRows.size());
    for (std::size_t i = 0; i < read.digits.size(); ++i)
        options.apply(*rows[i], read.digits[i]);
    if (const OptionRow* volume = rowAt(options.table(), Place::Volume); volume && read.volume)
        options.apply(*volume, *read.volume);
    if (const OptionRow* speed = rowAt(options.table(), Place::Speed); speed && read.speed)
        options.apply(*speed, *read.speed);
    for (std::size_t i = 0; i < read.tail.size(); ++i)
        options.apply(*tailRows[i], read.tail[i]);
    if (read.badText)
        throw notAnInteger(*read.badText);
}

} // namespace fern

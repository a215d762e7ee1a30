#pragma once

// Small text rules the whole program shares: ASCII letter case, whole numbers as the program
// reads them, and the blanks some of its texts carry. Header only: the bridge includes it too.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace fern {

/// An ASCII letter in lower case; every other byte as it is (file names are bytes).
constexpr char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// ASCII letters compared without regard to case; other bytes as they are.
constexpr bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

/// Whether `text` begins with `prefix`, ASCII letters compared without regard to case.
constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

/// The whole of `text` as a decimal number (an optional '-' first); nothing for an empty text,
/// anything else in it, or a number out of range.
inline std::optional<int> wholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// `text` without the blanks at its end.
inline std::string withoutTrailingBlanks(std::string_view text)
{
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

/// The digits an item such as "256Kb Ram" begins with.
inline std::string leadingNumber(std::string_view item)
{
    return std::string(item.substr(0, std::min(item.find_first_not_of("0123456789"), item.size())));
}

/// The beginning of `text` as a message box shows it: at most `lines` lines and `bytes` bytes,
/// never cut inside a UTF-8 character, with an ellipsis where it was cut.
inline std::string shownPart(std::string_view text, std::size_t lines = 12, std::size_t bytes = 600)
{
    std::size_t end = std::min(text.size(), bytes);
    for (std::size_t i = 0, seen = 0; i < end; ++i)
        if (text[i] == '\n' && ++seen == lines)
            end = i;
    if (end == text.size())
        return std::string(text);
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "\xE2\x80\xA6";
}

} // namespace fern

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

/// The file system's bytes as UTF-8 for the screen: UTF-8 where they are, and each byte that is
/// not part of a well-formed UTF-8 character as the Windows Latin-1 character it was in the old
/// collections it comes from ("Caf\xE9" shows as "Café", not with a replacement mark). For
/// display only: the way back differs.
inline std::string displayUtf8(std::string_view bytes)
{
    // 0x80 to 0x9F in Windows' Latin-1; 0 where it has none.
    static constexpr char16_t Windows[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = at(i);
        // A well-formed character's length from here (no overlong forms, surrogates or code
        // points past U+10FFFF), else 0.
        std::size_t length = lead < 0x80 ? 1 : 0;
        if (lead >= 0xC2 && lead <= 0xF4) {
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
            if (i + length > bytes.size() || at(i + 1) < low || at(i + 1) > high)
                length = 0;
            for (std::size_t k = 2; length != 0 && k < length; ++k)
                if ((at(i + k) & 0xC0) != 0x80)
                    length = 0;
        }
        if (length != 0) {
            shown.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        const char16_t code = lead >= 0xA0 ? lead : Windows[lead - 0x80] ? Windows[lead - 0x80] : 0xFFFD;
        if (code < 0x800) {
            shown += static_cast<char>(0xC0 | (code >> 6));
        } else {
            shown += static_cast<char>(0xE0 | (code >> 12));
            shown += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        shown += static_cast<char>(0x80 | (code & 0x3F));
        ++i;
    }
    return shown;
}

} // namespace fern

#pragma once

// openMSX reads its console commands as Tcl: a file name goes in as one word with every
// character that Tcl would read otherwise behind a backslash, and every control byte as an octal
// escape (Tcl splits words at some of them, and the XML channel takes none of them raw).

#include <cstdio>
#include <string>
#include <string_view>

namespace fern {

/// `text` as one Tcl word that stands for exactly these bytes.
inline std::string tclWord(std::string_view text)
{
    std::string word;
    word.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
        case '\n': word += "\\n"; break;
        case '\r': word += "\\r"; break;
        case '\t': word += "\\t"; break;
        case '\\': case '{': case '}': case '[': case ']': case '$': case '"': case ';': case ' ': case '#':
            word += '\\';
            word += c;
            break;
        default:
            if (const auto byte = static_cast<unsigned char>(c); byte < 0x20 || byte == 0x7F) {
                // Three octal digits always: Tcl ends an octal escape after three, whatever follows.
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03o", byte);
                word += escape;
            } else {
                word += c;
            }
        }
    }
    return word;
}

/// Whether `text` is valid UTF-8, as the emulator's XML channel needs it.
inline bool isUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t extra = lead < 0x80                  ? 0
                                  : lead >= 0xC2 && lead <= 0xDF ? 1
                                  : lead >= 0xE0 && lead <= 0xEF ? 2
                                  : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                                 : 4;
        if (extra == 4 || text.size() - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

} // namespace fern

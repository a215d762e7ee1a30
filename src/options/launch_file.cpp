/*
 * Turns one launch's facts into the JSON text of the launch file, and picks the said lines back
 * out of the bridge's log. Every path and the option line go through hex, so no byte of them needs
 * escaping in the JSON.
 */
#include "options/launch_file.h"

#include <algorithm>

namespace fern {

namespace {

// Writes each byte as two lowercase hex digits, high nibble first, inside quotes: "ab" becomes
// "6162".
std::string hex(std::string_view bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2 + 2);
    text += '"';
    for (unsigned char byte : bytes) {
        text += Digits[byte >> 4];
        text += Digits[byte & 0xF];
    }
    text += '"';
    return text;
}

std::string slot(const LaunchFacts::Slot& slot)
{
    return "{\"path\": " + hex(slot.path) + ", \"mapperFrom\": \"" + std::string(wordOf(slot.mapperFrom)) +
           "\", \"mapperType\": " + std::to_string(slot.mapperType) + "}";
}

} // namespace

std::string launchFileText(const LaunchFacts& facts)
{
    return "{\n  \"optionLine\": " + hex(facts.optionLine) + ",\n  \"slot1\": " + slot(facts.slot1) +
           ",\n  \"slot2\": " + slot(facts.slot2) + ",\n  \"diskA\": " + hex(facts.diskA) +
           ",\n  \"diskB\": " + hex(facts.diskB) + ",\n  \"tape\": " + hex(facts.tape) +
           ",\n  \"resume\": {\"stem\": " + hex(facts.resume.stem) + ", \"line\": " + hex(facts.resume.line) +
           ", \"gameStem\": " + hex(facts.resume.gameStem) + ", \"game\": " + hex(facts.resume.game) +
           ", \"load\": " + hex(facts.resume.load) + ", \"pool\": " + hex(facts.resume.pool) + "}\n}\n";
}

std::vector<std::string> saidIn(std::string_view text)
{
    std::vector<std::string> said;
    for (std::size_t begin = 0; begin < text.size();) {
        // For a last line without a line end, find returns npos and min stops the line at the
        // text's end; begin then passes the size, which ends the loop.
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!line.starts_with(SaidPrefix))
            continue;
        line.remove_prefix(SaidPrefix.size());
        said.emplace_back(line.substr(0, line.find(". ")));
    }
    return said;
}

} // namespace fern

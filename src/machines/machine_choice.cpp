/*
 * Reads and edits the machine file's text line by line. split breaks a line into words on spaces,
 * tabs and carriage returns and remembers the byte range of the third word. withChoice uses that
 * range to swap just the machine name in place, while readRows uses the same split to check each
 * line and turn it into a Row.
 */
#include "machines/machine_choice.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace fern::machines {

namespace {

/// One line's words and where its third word lies.
struct Line {
    std::vector<std::string> words;
    // Byte offsets of the third word within the line; both stay 0 when the line has fewer than
    // three words.
    std::size_t machineAt = 0, machineEnd = 0;
};

Line split(const std::string& line)
{
    Line result;
    for (std::size_t at = 0; at < line.size();) {
        // Counting '\r' as a blank keeps the carriage return of a CRLF line out of every word.
        const auto begin = line.find_first_not_of(" \t\r", at);
        if (begin == std::string::npos)
            break;
        const auto end = std::min(line.find_first_of(" \t\r", begin), line.size());
        if (result.words.size() == 2) {
            result.machineAt = begin;
            result.machineEnd = end;
        }
        result.words.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return result;
}

bool isType(const std::string& word)
{
    return std::find(std::begin(MachineTypes), std::end(MachineTypes), word) != std::end(MachineTypes);
}

} // namespace

std::vector<Row> readRows(const std::string& text)
{
    std::vector<Row> rows;
    std::size_t number = 0;
    for (std::size_t at = 0; at < text.size();) {
        // A last line without '\n' ends at the text's end; at then passes the size and the loop
        // stops.
        const auto end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        const Line words = split(line);
        // A line whose first word starts with '#', such as "  # note", is skipped too, but number
        // is still counted, so error messages give 1-based lines of the text itself.
        if (words.words.empty() || words.words.front().front() == '#')
            continue;
        const auto& w = words.words;
        // For example, "MSX2 60Hz" (two words) or "MSX3 50Hz x" throws, and nothing after it is
        // read.
        if (w.size() != 3 || !isType(w[0]) || (w[1] != "50Hz" && w[1] != "60Hz")) {
            std::string shown = line;
            if (!shown.empty() && shown.back() == '\r')
                shown.pop_back();
            throw std::runtime_error("line " + std::to_string(number) + " (\"" + shown +
                                     "\") is not TYPE FREQUENCY MACHINE, with TYPE MSX1, MSX2 or MSX2+ "
                                     "and FREQUENCY 50Hz or 60Hz");
        }
        // Only "50Hz" and "60Hz" pass the check above, so anything other than "60Hz" here is 50.
        rows.push_back({w[0], w[1] == "60Hz" ? 60 : 50, w[2]});
    }
    return rows;
}

std::string withChoice(const std::string& text, const Row& row)
{
    const std::string frequency = std::to_string(row.frequency) + "Hz";
    std::string result = text;
    bool found = false;
    for (std::size_t at = 0; at < result.size();) {
        const auto end = std::min(result.find('\n', at), result.size());
        const Line words = split(result.substr(at, end - at));
        // Only lines of exactly three words match, and every matching line is rewritten, not just
        // the first.
        if (words.words.size() == 3 && words.words[0] == row.type && words.words[1] == frequency) {
            result.replace(at + words.machineAt, words.machineEnd - words.machineAt, row.machine);
            found = true;
            // The replacement changed the line's length, so end is stale and the line end is found
            // again. For example, "MSX2 60Hz Old\r\n" becomes "MSX2 60Hz Longer\r\n", because the
            // CR lies outside the word's range.
            at = result.find('\n', at);
            at = at == std::string::npos ? result.size() : at + 1;
            continue;
        }
        at = end + 1;
    }
    if (!found) {
        // The added line uses CRLF if the text already has any; empty text gets just the row
        // ending in "\n".
        if (!result.empty() && result.back() != '\n')
            result += result.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        result += row.type + " " + frequency + " " + row.machine +
                  (result.find("\r\n") != std::string::npos ? "\r\n" : "\n");
    }
    return result;
}

} // namespace fern::machines

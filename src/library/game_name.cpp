/*
 * Parses game file names by bytes alone: stemOf drops a game or zip extension (and a ".gz" before
 * it), readDumpSetName looks in that stem for the first "(Year)(Company)" group with a title
 * before it, and diskOfSet looks for one of three disk marks and removes it to give the set's
 * shared name. No function keeps state between calls.
 */
#include "library/game_name.h"

#include "library/game_file.h"

#include <array>
#include <regex>

namespace fern::library {
namespace {

bool isYearChar(char c)
{
    // 'x' stands for an unknown digit, as in "198x".
    return (c >= '0' && c <= '9') || c == 'x' || c == 'X';
}

std::string_view trimmedRight(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Where "(Year)(Company)" begins at `open`, the year and company it holds.
std::optional<std::pair<std::string_view, std::string_view>> yearAndCompanyAt(std::string_view stem, std::size_t open)
{
    const std::string_view rest = stem.substr(open);
    // Needs '(' plus four year characters plus at least one more character, so rest[5] can be read
    // below.
    if (rest.size() < 6 || rest[0] != '(' || !isYearChar(rest[1]) || !isYearChar(rest[2]) || !isYearChar(rest[3]) ||
        !isYearChar(rest[4]))
        return std::nullopt;
    // A full date may follow the year, "(1986-05-21)".
    const std::size_t yearEnd = rest.find(')');
    // Either the year closes right after its four characters ("(1986)", yearEnd 5) or a '-'
    // follows them ("(1986-05-21)", yearEnd 11). In both cases a '(' must open the company at
    // once.
    if (yearEnd == std::string_view::npos || (yearEnd != 5 && rest[5] != '-') || rest.substr(yearEnd + 1, 1) != "(")
        return std::nullopt;
    const std::size_t companyEnd = rest.find(')', yearEnd + 2);
    if (companyEnd == std::string_view::npos)
        return std::nullopt;
    std::string_view company = rest.substr(yearEnd + 2, companyEnd - yearEnd - 2);
    if (company == "-")
        company = {};
    // The year is always the first four characters after '(', so a date gives only "1986".
    return std::pair{rest.substr(1, 4), company};
}

} // namespace

std::string_view stemOf(std::string_view fileName)
{
    std::string_view stem = fileName;
    // Names that are neither games nor zips keep every dot, since their last dot may belong to the
    // title.
    if (gameKindOfName(fileName) || isZipName(fileName)) {
        // |0x20 lowers an ASCII letter, so ".gz", ".GZ" and ".Gz" are all removed: "Game.ROM.gz"
        // becomes "Game.ROM" and then "Game".
        if (stem.size() > 3 && stem[stem.size() - 3] == '.' && (stem[stem.size() - 2] | 0x20) == 'g' &&
            (stem.back() | 0x20) == 'z')
            stem.remove_suffix(3);
        stem = stem.substr(0, stem.rfind('.'));
    }
    return stem;
}

NamedGame readDumpSetName(std::string_view fileName)
{
    const std::string_view stem = stemOf(fileName);
    // Each '(' is tried from the left, so a parenthesis inside the title that is no year group is
    // skipped.
    for (std::size_t open = stem.find('('); open != std::string_view::npos; open = stem.find('(', open + 1)) {
        const auto found = yearAndCompanyAt(stem, open);
        if (!found)
            continue;
        const std::string_view title = trimmedRight(stem.substr(0, open));
        // A year group at the very start leaves no title, and the whole stem is used instead.
        if (title.empty())
            break;
        return {std::string(title), std::string(found->first), std::string(found->second)};
    }
    return {std::string(stem), {}, {}};
}

std::optional<SetDisk> diskOfSet(std::string_view fileName)
{
    // The marks of a set's disks; the number is a count from 1 or a letter from A.
    static const std::array<std::regex, 3> marks{
        std::regex(R"(\s*\(Disk ([0-9]+) of [0-9]+\))", std::regex::icase),
        std::regex(R"(\s+-\s+Disk ([0-9]+|[A-Z])$)", std::regex::icase),
        std::regex(R"(\s*\[Disk ([0-9]+|[A-Z])\])", std::regex::icase),
    };
    const std::string stem(stemOf(fileName));
    for (const auto& mark : marks) {
        std::smatch match;
        if (!std::regex_search(stem, match, mark))
            continue;
        const std::string number = match[1].str();
        int disk = 0;
        if (number[0] >= '0' && number[0] <= '9') {
            // More than three digits is not taken as a disk number, which also keeps std::stoi far
            // from overflow.
            if (number.size() > 3)
                continue;
            disk = std::stoi(number);
        } else {
            // The regex is case-insensitive, so the letter may be lower case: 'A' or 'a' gives 1.
            disk = (number[0] | 0x20) - 'a' + 1;
        }
        if (disk < 1)
            continue;
        // The mark is cut out of the middle. "Game (Disk 2 of 3) [a].dsk" gives prefix "Game" and
        // suffix " [a]", so the set is "Game [a]", disk 2.
        std::string setName = match.prefix().str() + match.suffix().str();
        return SetDisk{std::string(trimmedRight(setName)), disk};
    }
    return std::nullopt;
}

} // namespace fern::library

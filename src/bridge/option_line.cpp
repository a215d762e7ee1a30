#include "bridge/option_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace fern::bridge {

namespace {

struct Word {
    std::size_t begin, end;
};

enum class Kind { None, Flag, Value, Path };

Kind kindOf(std::string_view word)
{
    static constexpr std::array<std::string_view, 3> flags{"-msx1", "-msx2", "-msx2+"};
    static constexpr std::array<std::string_view, 17> values{
        "-rom",     "-cpuspeed", "-sq",     "-volume",     "-video", "-fmpac", "-scc",    "-ifreq",  "-ram",
        "-vram",    "-sprite",   "-adjust", "-chipset",    "-modeswitch", "-sync", "-sound", "-verbose"};
    static constexpr std::array<std::string_view, 3> paths{"-diska", "-diskb", "-tape"};
    const auto in = [word](const auto& names) { return std::find(names.begin(), names.end(), word) != names.end(); };
    if (in(flags))
        return Kind::Flag;
    if (in(values))
        return Kind::Value;
    if (in(paths))
        return Kind::Path;
    return Kind::None;
}

std::vector<Word> wordsOf(const std::string& line)
{
    std::vector<Word> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back({at, end});
        at = end;
    }
    return words;
}

class Splitter {
public:
    Splitter(const std::string& line, const FileExists& exists) : m_line(line), m_exists(exists), m_words(wordsOf(line)) {}

    OptionLine split()
    {
        std::size_t first = 0;
        while (first < m_words.size() && kindOf(text(first, first)) == Kind::None)
            ++first;
        cartridges(first);
        for (std::size_t at = first; at < m_words.size();) {
            const std::string name = text(at, at);
            switch (kindOf(name)) {
            case Kind::Flag:
                m_result.switches[name] = "";
                ++at;
                break;
            case Kind::Value:
                m_result.switches[name] = at + 1 < m_words.size() ? text(at + 1, at + 1) : "";
                at += 2;
                break;
            case Kind::Path: {
                m_result.switches[name] = "";
                const std::size_t stop = nextSwitch(at + 1);
                if (stop == at + 1) {
                    ++at;
                    break;
                }
                const std::size_t last = longestExisting(at + 1, stop - 1).value_or(stop - 1);
                const auto place = name == "-diska"   ? PathValue::Place::DiskA
                                   : name == "-diskb" ? PathValue::Place::DiskB
                                                      : PathValue::Place::Tape;
                add(place, at + 1, last);
                for (std::size_t stray = last + 1; stray < stop; ++stray)
                    m_result.unknown.push_back(text(stray, stray));
                at = stop;
                break;
            }
            case Kind::None:
                m_result.unknown.push_back(name);
                ++at;
                break;
            }
        }
        return std::move(m_result);
    }

private:
    // The words before the first switch: slot 1's path and then slot 2's, or slot 2's alone
    // when the line begins with a blank.
    void cartridges(std::size_t count)
    {
        if (count == 0)
            return;
        if (m_line.front() == ' ') {
            add(PathValue::Place::Slot2, 0, count - 1);
            return;
        }
        const auto exists = [&](std::size_t from, std::size_t to) { return m_exists(text(from, to)); };
        std::optional<std::size_t> slot1Exists;
        for (std::size_t split = 1; split < count; ++split) {
            if (exists(0, split - 1) && exists(split, count - 1)) {
                add(PathValue::Place::Slot1, 0, split - 1);
                add(PathValue::Place::Slot2, split, count - 1);
                return;
            }
            if (!slot1Exists && exists(0, split - 1))
                slot1Exists = split;
        }
        if (slot1Exists && !exists(0, count - 1)) {
            add(PathValue::Place::Slot1, 0, *slot1Exists - 1);
            add(PathValue::Place::Slot2, *slot1Exists, count - 1);
            return;
        }
        add(PathValue::Place::Slot1, 0, count - 1);
    }

    std::size_t nextSwitch(std::size_t from) const
    {
        while (from < m_words.size() && kindOf(text(from, from)) == Kind::None)
            ++from;
        return from;
    }

    std::optional<std::size_t> longestExisting(std::size_t from, std::size_t to) const
    {
        for (std::size_t last = to + 1; last-- > from;)
            if (m_exists(text(from, last)))
                return last;
        return std::nullopt;
    }

    void add(PathValue::Place place, std::size_t from, std::size_t to)
    {
        m_result.paths.push_back({place, text(from, to), m_words[from].begin, m_words[to].end});
    }

    // The line's bytes from word `from` to word `to`, blanks between them as they stand.
    std::string text(std::size_t from, std::size_t to) const
    {
        return m_line.substr(m_words[from].begin, m_words[to].end - m_words[from].begin);
    }

    const std::string& m_line;
    const FileExists& m_exists;
    std::vector<Word> m_words;
    OptionLine m_result;
};

} // namespace

const PathValue* OptionLine::at(PathValue::Place place) const
{
    for (const auto& value : paths)
        if (value.place == place)
            return &value;
    return nullptr;
}

OptionLine parseOptionLine(const std::string& line, const FileExists& exists)
{
    return Splitter(line, exists).split();
}

std::string firstLine(const std::string& bytes)
{
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

} // namespace fern::bridge

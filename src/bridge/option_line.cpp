#include "bridge/option_line.h"

#include <algorithm>
#include <array>
#include <climits>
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
    if (word.empty() || word.front() != '-')
        return Kind::None;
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

// The longest path the kernel takes: a longer join of words cannot name a file, so it is never
// asked about. That bounds the joins tried at any place, and keeps a long line linear.
constexpr std::size_t MaxPath = PATH_MAX - 1;
// The most files a line may ask about: the launcher's lines ask a few dozen times, while a
// foreign line of a hundred drive switches with 4 KB of words each would ask 200,000 times.
constexpr std::size_t MaxQuestions = 4096;

class Splitter {
public:
    Splitter(const std::string& line, const FileExists& exists) : m_line(line), m_exists(exists), m_words(wordsOf(line)) {}

    OptionLine split()
    {
        std::size_t first = 0;
        while (first < m_words.size() && kindOf(word(first)) == Kind::None)
            ++first;
        cartridges(first);
        for (std::size_t at = first; at < m_words.size();) {
            const std::string name(word(at));
            switch (kindOf(name)) {
            case Kind::Flag:
                m_result.switches[name] = "";
                ++at;
                break;
            case Kind::Value:
                m_result.switches[name] = at + 1 < m_words.size() ? std::string(word(at + 1)) : "";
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
                    m_result.unknown.emplace_back(word(stray));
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
        // Which first words name an existing file, shortest first; each join grows the last.
        std::vector<bool> slot1Exists(count, false);
        std::string join;
        for (std::size_t split = 1; split < count && length(0, split - 1) <= MaxPath; ++split) {
            const std::size_t from = split == 1 ? m_words[0].begin : m_words[split - 2].end;
            join.append(m_line, from, m_words[split - 1].end - from);
            slot1Exists[split] = ask(join);
        }
        std::optional<std::size_t> firstSlot1;
        for (std::size_t split = 1; split < count; ++split) {
            if (!slot1Exists[split])
                continue;
            if (existing(split, count - 1)) {
                add(PathValue::Place::Slot1, 0, split - 1);
                add(PathValue::Place::Slot2, split, count - 1);
                return;
            }
            if (!firstSlot1)
                firstSlot1 = split;
        }
        if (firstSlot1 && !existing(0, count - 1)) {
            add(PathValue::Place::Slot1, 0, *firstSlot1 - 1);
            add(PathValue::Place::Slot2, *firstSlot1, count - 1);
            return;
        }
        add(PathValue::Place::Slot1, 0, count - 1);
    }

    std::size_t nextSwitch(std::size_t from) const
    {
        while (from < m_words.size() && kindOf(word(from)) == Kind::None)
            ++from;
        return from;
    }

    // The last word of the longest join from `from` up to `to` that names an existing file.
    std::optional<std::size_t> longestExisting(std::size_t from, std::size_t to)
    {
        if (length(from, from) > MaxPath)
            return std::nullopt;
        std::size_t last = from;
        while (last < to && length(from, last + 1) <= MaxPath)
            ++last;
        // Each shorter join is the longer one cut: one copy for all of them.
        std::string join = text(from, last);
        for (;; --last) {
            if (ask(join))
                return last;
            if (last == from)
                return std::nullopt;
            join.resize(m_words[last - 1].end - m_words[from].begin);
        }
    }

    bool existing(std::size_t from, std::size_t to)
    {
        return length(from, to) <= MaxPath && ask(text(from, to));
    }

    // Whether `path` names an existing file; once the line has asked MaxQuestions times, no
    // more does, and each place left takes all of its words.
    bool ask(const std::string& path)
    {
        if (m_asked == MaxQuestions)
            return false;
        ++m_asked;
        return m_exists(path);
    }

    void add(PathValue::Place place, std::size_t from, std::size_t to)
    {
        m_result.paths.push_back({place, text(from, to), m_words[from].begin, m_words[to].end});
    }

    std::string_view word(std::size_t at) const
    {
        return std::string_view(m_line).substr(m_words[at].begin, m_words[at].end - m_words[at].begin);
    }

    std::size_t length(std::size_t from, std::size_t to) const { return m_words[to].end - m_words[from].begin; }

    // The line's bytes from word `from` to word `to`, blanks between them as they stand.
    std::string text(std::size_t from, std::size_t to) const
    {
        return m_line.substr(m_words[from].begin, length(from, to));
    }

    const std::string& m_line;
    const FileExists& m_exists;
    std::vector<Word> m_words;
    std::size_t m_asked = 0;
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

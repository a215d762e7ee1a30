#include "bridge/option_line.h"

#include "options/switches.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

namespace fern::bridge {

namespace {

struct Word {
    std::size_t begin, end;
};

using switches::Kind;
using switches::Switch;

const int DiskBRank = switches::find(switches::DiskB)->order;

const Switch* switchOf(std::string_view word)
{
    if (word.empty() || word.front() != '-')
        return nullptr;
    return switches::find(word);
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

    /// The whole line: cartridges, then the switches in their order.
    OptionLine split()
    {
        // The cartridges are the words before the first -diska; only a line without one (not
        // the launcher's) ends them at its first switch of any kind.
        std::size_t first = 0;
        while (first < m_words.size() && word(first) != switches::DiskA)
            ++first;
        if (first == m_words.size()) {
            first = 0;
            while (first < m_words.size() && !switchOf(word(first)))
                ++first;
        }
        cartridges(first);
        switches(first, -1);
        return std::move(m_result);
    }

    /// Switches alone, as they follow the drive B path.
    OptionLine splitSwitches()
    {
        switches(0, DiskBRank);
        return std::move(m_result);
    }

private:
    // Reads switches from word `at` on, each only after those before it in the launcher's order;
    // a switch-like word out of that order is part of the path before it, or unknown.
    void switches(std::size_t at, int rank)
    {
        while (at < m_words.size()) {
            const std::string name(word(at));
            const Switch* found = inOrder(at, rank);
            if (!found) {
                m_result.unknown.push_back(name);
                ++at;
                continue;
            }
            rank = found->order;
            if (found->kind == Kind::Flag) {
                m_result.switches[name] = "";
                ++at;
            } else if (found->kind == Kind::Value) {
                m_result.switches[name] = at + 1 < m_words.size() ? std::string(word(at + 1)) : "";
                at += 2;
            } else {
                m_result.switches[name] = "";
                at = pathAfter(at, rank, name);
            }
        }
    }

    // The switch at word `at` when it comes after `rank` in the launcher's order.
    const Switch* inOrder(std::size_t at, int rank) const
    {
        const Switch* found = switchOf(word(at));
        return found && found->order > rank ? found : nullptr;
    }

    // The path after the path switch at word `at`: the longest join of words that names an
    // existing file and is followed by a switch in order (or the line's end), else every word up
    // to the next switch in order. Returns the word after the path.
    std::size_t pathAfter(std::size_t at, int rank, const std::string& name)
    {
        std::size_t stop = at + 1;
        while (stop < m_words.size() && !inOrder(stop, rank))
            ++stop;
        if (stop == at + 1)
            return stop;
        const auto place = name == switches::DiskA   ? PathValue::Place::DiskA
                           : name == switches::DiskB ? PathValue::Place::DiskB
                                                     : PathValue::Place::Tape;
        if (const auto last = longestExistingBeforeSwitch(at + 1, rank)) {
            add(place, at + 1, *last);
            return *last + 1;
        }
        add(place, at + 1, stop - 1);
        return stop;
    }

    // The last word of the longest join from `from` that names an existing file and is followed
    // by a switch in order after `rank`, or by the line's end.
    std::optional<std::size_t> longestExistingBeforeSwitch(std::size_t from, int rank)
    {
        std::optional<std::size_t> found;
        for (std::size_t last = from; last < m_words.size() && length(from, last) <= MaxPath; ++last)
            if ((last + 1 == m_words.size() || inOrder(last + 1, rank)) && ask(text(from, last)))
                found = last;
        return found;
    }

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

std::optional<std::string_view> OptionLine::value(std::string_view name) const
{
    const auto found = switches.find(name);
    return found == switches.end() ? std::nullopt : std::optional<std::string_view>(found->second);
}

OptionLine parseOptionLine(const std::string& line, const FileExists& exists)
{
    return Splitter(line, exists).split();
}

OptionLine parseSwitches(const std::string& switches)
{
    return Splitter(switches, [](const std::string&) { return false; }).splitSwitches();
}

std::string firstLine(const std::string& bytes)
{
    return bytes.substr(0, bytes.find_first_of("\r\n"));
}

} // namespace fern::bridge

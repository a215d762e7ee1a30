#include "library/search.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace fern::library {
namespace {

constexpr auto kFolding =
    static_cast<utf8proc_option_t>(UTF8PROC_COMPAT | UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);

// utf8proc's fold of `text`; nothing when it is not valid UTF-8.
bool foldUtf8(std::string_view text, std::string& folded)
{
    utf8proc_uint8_t* result = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &result, kFolding);
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, std::free);
    if (length < 0)
        return false;
    folded.assign(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
    return true;
}

std::string latin1AsUtf8(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// The separators between an entry's fields and between entries: a word never matches across them.
bool isBreak(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\x1F';
}

} // namespace

std::string foldForSearch(std::string_view text)
{
    std::string folded;
    if (!foldUtf8(text, folded))
        foldUtf8(latin1AsUtf8(text), folded);
    // Control characters would be taken for the separators of the index.
    std::replace_if(folded.begin(), folded.end(), [](char c) { return c == '\n' || c == '\x1F'; }, ' ');
    return folded;
}

void SearchIndex::add(std::string_view title, std::string_view company, std::string_view fileName)
{
    m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
    m_text += foldForSearch(title);
    m_text += '\x1F';
    m_text += foldForSearch(company);
    m_text += '\x1F';
    m_text += foldForSearch(fileName);
    m_text += '\n';
}

std::vector<std::uint32_t> SearchIndex::filter(std::string_view query) const
{
    const std::string folded = foldForSearch(query);
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < folded.size();) {
        if (isBreak(folded[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < folded.size() && !isBreak(folded[end]))
            ++end;
        words.push_back(std::string_view(folded).substr(at, end - at));
        at = end;
    }
    std::vector<std::uint32_t> found;
    if (words.empty()) {
        found.resize(m_starts.size());
        for (std::uint32_t i = 0; i < found.size(); ++i)
            found[i] = i;
        return found;
    }
    // The longest word finds the candidates in one pass over all texts; the others check each candidate.
    std::sort(words.begin(), words.end(), [](auto a, auto b) { return a.size() > b.size(); });
    const char* const begin = m_text.data();
    const char* const end = begin + m_text.size();
    std::uint32_t entry = 0;
    for (const char* at = begin; at < end;) {
        const auto* hit = static_cast<const char*>(memmem(at, static_cast<std::size_t>(end - at), words[0].data(),
                                                          words[0].size()));
        if (!hit)
            break;
        // Hits come in order, so the entry that holds this one is found by walking on from the last.
        const auto offset = static_cast<std::size_t>(hit - begin);
        while (entry + 1 < m_starts.size() && m_starts[entry + 1] <= offset)
            ++entry;
        const std::size_t entryEnd = entry + 1 < m_starts.size() ? m_starts[entry + 1] : m_text.size();
        const std::string_view texts(begin + m_starts[entry], entryEnd - m_starts[entry]);
        if (std::all_of(words.begin() + 1, words.end(),
                        [&](std::string_view word) { return texts.find(word) != std::string_view::npos; }))
            found.push_back(entry);
        at = begin + entryEnd;
    }
    return found;
}

} // namespace fern::library

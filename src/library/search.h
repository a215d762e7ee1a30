#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fern::library {

/// `text` with letter case and accents folded away for searching (Unicode NFKD, case folding,
/// marks stripped): "Café" and "CAFE" both give "cafe". Text that is not valid UTF-8 (a Latin-1
/// file name) is read as Latin-1 and folded the same way, never dropped.
std::string foldForSearch(std::string_view text);

/// The games' texts folded once, filtered as the player types.
class SearchIndex {
public:
    /// Adds the next entry (its number is the count of entries before it); the texts are bytes.
    void add(std::string_view title, std::string_view company, std::string_view fileName);
    std::size_t size() const { return m_starts.size(); }

    /// The numbers, in order, of the entries whose title, company or file name hold every word of
    /// `query` (folded as the entries are); every entry for a query without words.
    std::vector<std::uint32_t> filter(std::string_view query) const;

private:
    std::string m_text;                 ///< every entry's folded texts, each entry ended by '\n'
    std::vector<std::uint32_t> m_starts; ///< where each entry begins in m_text
};

} // namespace fern::library

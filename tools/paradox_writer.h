#pragma once

// Writes Paradox tables with pxlib: the tests' own old game tables, never one from elsewhere.

#include <string>
#include <vector>

namespace fern::tools {

/// A Paradox table to write. Texts are UTF-8 and go into the file in the code page.
struct ParadoxTable {
    struct Field {
        std::string name;
        int width;
    };
    /// The game record's eleven fields and widths, in their order.
    static std::vector<Field> gameFields();

    std::vector<Field> fields = gameFields();
    /// A record's texts in field order; "" leaves a field empty.
    std::vector<std::vector<std::string>> records;
    /// Keyed on the leading field (pxlib writes no secondary index), else a heap without a key.
    bool keyed = true;
    int codePage = 1252;
    /// Records (by position in `records`) marked deleted after all are written.
    std::vector<int> deleted;
};

/// Writes `table` to `path` (replacing a file there), with its primary index beside it as the
/// `.PX` file when it is keyed. Fails with a std::runtime_error that says why.
void writeParadoxTable(const std::string& path, const ParadoxTable& table);

/// `count` games of the game record's fields: names "Game 1" ..., keys "GAME0001.ROM" ...
std::vector<std::vector<std::string>> sampleGames(int count);

} // namespace fern::tools

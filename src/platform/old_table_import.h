#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fern {

/// What an import of an old Paradox game table did.
struct ImportedTable {
    int games = 0;
    /// The folder that holds the new table and the old table's files.
    std::string folder;
    /// The old table's files under their kept names, in that folder.
    std::vector<std::string> keptFiles;
    /// The old table could not be read to its end: it was put aside, and the new table is empty.
    bool damaged = false;
};

/// The game table of the program's Windows ancestor: a Paradox table under the same name.
class OldTableImport {
public:
    virtual ~OldTableImport() = default;
    /// First removes what an import cut short left behind. Then, when `tablePath` is a Paradox
    /// table, replaces it by a game table holding every record that is not marked deleted (text
    /// decoded to UTF-8, nothing cut) and keeps the old table's files beside it under names that
    /// say what they are; a kill at any moment leaves the old table or the complete new one, and
    /// the old file under its kept name. Nothing when the file is missing or not a Paradox table.
    /// Fails with the file's name, leaving it as it is, when it is damaged or its fields are not
    /// the game record's; a table that cannot be read to its end is put aside (`damaged`).
    virtual std::optional<ImportedTable> importParadox(const std::string& tablePath) = 0;
};

} // namespace fern

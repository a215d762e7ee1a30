#pragma once

#include "platform/old_table_import.h"

#include <functional>

namespace fern {

/// Reads an old Paradox game table with pxlib (Debian's pxlib1) and writes its records into a new
/// SQLite game table under the old table's name. The old `.db` is hard-linked to
/// "paradox-<name>", and its other files (.PX, .Xnn, .Ynn, .VAL, .MB in any letter case) are
/// moved to "paradox-<their name>" ("paradox2-…" and so on when such names are taken already).
class ParadoxImport final : public OldTableImport {
public:
    /// `afterStep` is told each step that is done (tests end the process there).
    explicit ParadoxImport(std::function<void(const char* step)> afterStep = {});
    std::optional<ImportedTable> importParadox(const std::string& tablePath) override;

private:
    std::function<void(const char*)> m_afterStep;
};

/// The name beside the table that an import writes the new table under before it takes the
/// table's place; what is left there at the next start is removed.
std::string importingName(const std::string& tablePath);

} // namespace fern

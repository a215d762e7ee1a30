#pragma once

#include "platform/old_table_import.h"

#include <chrono>
#include <functional>

namespace fern {

/// How long the reader program may take: it is ended when it has written nothing for `silence`,
/// or when it runs longer than `total`.
struct ReaderLimits {
    std::chrono::milliseconds silence{1000};
    std::chrono::milliseconds total{10000};
};

/// The program that reads an old Paradox table, as the build names it.
inline constexpr const char* ParadoxReaderName = "fern-paradox-reader";

/// Reads an old Paradox game table in the program `reader` (fern-paradox-reader, pxlib inside) and
/// writes its records into a new SQLite game table under the old table's name. The old `.db` is
/// hard-linked to "paradox-<name>", and its other files (.PX, .Xnn, .Ynn, .VAL, .MB in any letter
/// case) are moved to "paradox-<their name>" ("paradox2-…" and so on when such names are taken
/// already). A table whose reading does not finish within the limits (pxlib loops for ever on some
/// damaged tables) or ends the reader by a signal is put aside the same way under
/// "paradox-damaged-<name>", and an empty game table takes its place.
class ParadoxImport final : public OldTableImport {
public:
    /// `afterStep` is told each step that is done (tests end the process there).
    explicit ParadoxImport(std::string reader, ReaderLimits limits = {},
                           std::function<void(const char* step)> afterStep = {});
    std::optional<ImportedTable> importParadox(const std::string& tablePath) override;

private:
    std::string m_reader;
    ReaderLimits m_limits;
    std::function<void(const char*)> m_afterStep;
};

/// The reader program of a launcher whose program file lies in `executableDir` (ending in '/'):
/// `<prefix>/libexec/fern/` for an installed copy, else beside the program file.
std::string paradoxReaderOf(const std::string& executableDir);

/// The name beside the table that an import writes the new table under before it takes the
/// table's place; what is left there at the next start is removed.
std::string importingName(const std::string& tablePath);

} // namespace fern

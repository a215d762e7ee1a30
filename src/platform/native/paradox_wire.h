#pragma once

// What the program that reads an old Paradox table (fern-paradox-reader) hands back through its
// standard output: pxlib can loop for ever inside a damaged table, and only ending the process that
// runs it stops that, so the table is read in a process of its own.

#include "brain/sqlite_game_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace fern::paradox {

/// The reader's output: one RecordMark and its eleven texts (each a 4-byte little-endian length
/// and its bytes) per record, as each is read, then one closing mark.
inline constexpr char RecordMark = 'R';
inline constexpr char EndMark = 'E';          ///< every record was read
inline constexpr char DamagedMark = 'D';      ///< the table is damaged (cut short, a record unreadable)
inline constexpr char NotGameTableMark = 'N'; ///< its fields are not the game record's

/// One record as the reader writes it.
std::string encodedRecord(const GameRecordTexts& record);

/// What the reader's whole output says.
struct ReaderOutput {
    enum class Verdict { Read, Damaged, NotGameTable, Malformed };
    Verdict verdict = Verdict::Malformed;
    std::vector<GameRecordTexts> records;
};

/// Decodes the reader's whole output; Malformed when it does not end in one closing mark right
/// after its last whole record.
ReaderOutput decodedOutput(std::string_view bytes);

} // namespace fern::paradox

#pragma once

// The machine file emulator/machines.txt: one openMSX machine per machine type and frequency, as
// lines "TYPE FREQUENCY MACHINE"; blank lines and lines beginning with '#' are the player's notes.

#include <string>
#include <vector>

namespace fern::machines {

/// The machine file's types, in the launcher's order.
inline constexpr const char* MachineTypes[] = {"MSX1", "MSX2", "MSX2+"};

struct Row {
    std::string type; ///< "MSX1", "MSX2" or "MSX2+"
    int frequency = 50; ///< 50 or 60
    std::string machine;
};

/// The rows of a machine file's text, in its order. Throws std::runtime_error naming the first
/// line it does not understand.
std::vector<Row> readRows(const std::string& text);

/// `text` with `row`'s machine in place of the one its line names: every other byte kept (notes,
/// blanks, line ends); a row the text does not have is added at its end.
std::string withChoice(const std::string& text, const Row& row);

} // namespace fern::machines

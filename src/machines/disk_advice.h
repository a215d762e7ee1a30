#pragma once

#include <string>

namespace fern::machines {

/// For a disk game, the Brain box's line: what the bridge will run it on when the machine the
/// machine file in `emulatorFolder` names for `type` ("MSX1", "MSX2", "MSX2+") at `frequency` has
/// no drive; empty when that machine has one (or is not known). Reads the machine file, the kept
/// answers and the few descriptions they name, never asking openMSX: `program` is openMSX, for the
/// answers' fingerprint.
std::string diskAdvice(const std::string& emulatorFolder, const std::string& type, int frequency,
                       const std::string& program);

} // namespace fern::machines

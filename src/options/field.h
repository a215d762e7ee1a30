#pragma once

namespace fern {

/// The fields of a game record, in their order in the table.
enum class Field { Gamemedium, Gamename, Mediumname, Romtype, Memory, Videomemory, MSXtype, SCC, FMPAC, Imagename, Track };

} // namespace fern

#pragma once

// Where the Download and Online menu items and the about box's mail label lead: one table, so
// that a changed address is changed in one place. The launcher has no web site of its own, so
// its "own" pages are those where the MSX scene offers games and the emulator legally.

namespace fern::links {

/// The launcher's own mail address, shown in the about box. The group is written to at the same
/// address, under its own subject.
inline constexpr const char* AuthorMail = "fern-launcher@users.noreply.github.com";
inline constexpr const char* GroupMailSubject = "Kelp";

/// "&Download ROMPAK": the MSXdev archive, every contest's games as free ROM files.
inline constexpr const char* RomPack = "https://www.msxdev.org/msxdev-archive/";
/// "D&ownload emulator": openMSX's releases, the emulator the launcher can drive.
inline constexpr const char* Emulator = "https://github.com/openMSX/openMSX/releases";
/// "&Download games": homebrew MSX games offered by their own makers.
inline constexpr const char* Games = "https://itch.io/games/tag-msx";
/// "&Kelp online": the MSX Resource Center, the scene's meeting place.
inline constexpr const char* Home = "https://www.msx.org/";
/// "&Look for update": the MSX Resource Center's downloads.
inline constexpr const char* Updates = "https://www.msx.org/downloads";
/// "&MSX Gamehall": Generation MSX, the database of MSX software.
inline constexpr const char* GameHall = "https://www.generation-msx.nl/";

} // namespace fern::links

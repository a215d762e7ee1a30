#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fern {

/// What a refresh from the template did, by path relative to the data folder.
struct TemplateRefresh {
    std::vector<std::string> added;    ///< absent from the data folder, copied
    std::vector<std::string> replaced; ///< unchanged since copied, and the template has a newer one
    std::vector<std::string> kept;     ///< changed by the player since copied: left alone
    std::vector<std::string> removed;  ///< unchanged since copied, and the template has it no more
};

/// The name of the manifest in the data folder: one line per file copied from the template,
/// "<sha256 of what was copied> <template size> <template mtime ns> <path>".
inline constexpr const char* TemplateManifestName = ".template-manifest";

/// Brings `dataDir` up to date with the template folder `templateDir` (both with or without a
/// trailing '/'): copies what is missing, replaces a file only while its hash still equals the
/// one recorded when it was copied, and never touches a file the player changed or made. A file
/// the template no longer has is removed while it is unchanged since copied (the player's
/// changed copy stays, and is the player's from then on). Copies
/// keep their permission bits and replace the old file in one rename. A template file whose size
/// and time match the manifest's is not read again, so an unchanged template costs a stat a file.
/// Throws Error naming the folder or file that could not be made or read.
TemplateRefresh refreshFromTemplate(const std::string& templateDir, const std::string& dataDir);

/// The template of an installed copy: `<prefix>/share/fern/` when the program's folder is
/// `<prefix>/bin/` and that folder exists; nothing for a copy run from anywhere else.
std::optional<std::string> installedTemplate(const std::string& executableDir);

/// The bridge of an installed copy: `<prefix>/libexec/fern/fern-bridge` beside the template of
/// `installedTemplate`, when it is there. It is a program, so it does not live in `share/`.
std::optional<std::string> installedBridge(const std::string& executableDir);

/// The helper program `name` of an installed copy, `<prefix>/libexec/fern/<name>`, when it is there.
std::optional<std::string> installedProgram(const std::string& executableDir, const std::string& name);

/// The player's own folder for the program's files: $XDG_DATA_HOME/fern/, or
/// $HOME/.local/share/fern/ when XDG_DATA_HOME is unset, empty or relative. Ends in '/'.
std::string playerDataFolder();

/// The application directory: the program's own folder, or for an installed copy the player's
/// data folder, first refreshed from the template. A failed refresh is given in `problem` (the
/// folder is still the data folder: what could be copied is there).
std::string applicationDirectoryOf(const std::string& executableDir, std::string& problem);

} // namespace fern

#pragma once

#include "core/paths.h"

#include <optional>
#include <string>
#include <string_view>

namespace fern {

class FileSystem;

/// The launcher's own switches, one "Key=Value" line each (CR LF) in switches.CFG in the
/// application directory; settings.CFG keeps the emulator's options. Before this file existed,
/// cartridge.CFG held the one line "DetectType=0" or "DetectType=1": while switches.CFG is absent
/// that line is read as before, and the first switch written carries it over.
class SwitchesFile {
public:
    static constexpr const char* FileName = "switches.CFG";
    static constexpr const char* LegacyDetectFile = "cartridge.CFG";

    SwitchesFile(FileSystem& files, const AppPaths& paths) : m_files(files), m_paths(paths) {}

    /// The switch `key` as written, read from the file at each call; nothing when it is not there
    /// or the file cannot be read.
    std::optional<std::string> value(std::string_view key) const;
    /// Whether the switch `key` is on ("1"); `otherwise` when it is not written.
    bool isOn(std::string_view key, bool otherwise) const;
    /// Writes the switch `key` into the file as it is on disk now, keeping every other line (keys
    /// this launcher does not know, another launcher's change) in place; the file is replaced
    /// whole, never half written. Fails with "Cannot create file %s", also when the file is there
    /// but cannot be read, which would otherwise lose its other switches.
    void set(std::string_view key, std::string_view value);
    void setOn(std::string_view key, bool on) { set(key, on ? "1" : "0"); }

private:
    /// The file's text, or what the old cartridge.CFG says while there is no switches.CFG.
    std::optional<std::string> text() const;

    FileSystem& m_files;
    const AppPaths& m_paths;
};

} // namespace fern

#include "settings/settings_file.h"

#include "core/error.h"
#include "platform/file_system.h"

namespace fern {

namespace {

// The settings are one line of a few dozen bytes, and only the line's first characters count: of
// a larger file only its beginning is read, which keeps a stray huge file out of memory.
constexpr std::size_t SettingsFileLimit = 2u << 20;

} // namespace

std::string SettingsFile::read() const
{
    auto text = m_files.readStart(m_paths.find(m_files, {"settings.CFG"}), SettingsFileLimit);
    if (!text)
        throw cannotOpenFile(m_paths.path({"settings.CFG"}));
    return std::move(*text);
}

void SettingsFile::write(const std::string& line)
{
    // The file that a load would read, whatever the letter case of its name.
    const std::string path = m_paths.find(m_files, {"settings.CFG"});
    if (!m_files.writeReplacing(path, line + "\r\n"))
        throw cannotCreateFile(path);
}

} // namespace fern

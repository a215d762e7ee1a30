#include "settings/switches_file.h"

#include "core/error.h"
#include "platform/file_system.h"

namespace fern {

namespace {

constexpr std::size_t MaxBytes = 64 * 1024;

/// The line's key, or nothing for a line that holds no "=".
std::optional<std::string_view> keyOf(std::string_view line)
{
    const auto equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return line.substr(0, equals);
}

/// Calls `each` with every line of `text` without its line end.
template <class Each> void forEachLine(std::string_view text, Each each)
{
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        each(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}

} // namespace

std::optional<std::string> SwitchesFile::text() const
{
    const std::string path = m_paths.find(m_files, {FileName});
    if (m_files.isFile(path) || !m_files.isFile(m_paths.find(m_files, {LegacyDetectFile})))
        return m_files.read(path, MaxBytes);
    // The old file's one line counted as on only when it began so; anything else there was off.
    const auto legacy = m_files.read(m_paths.find(m_files, {LegacyDetectFile}), 4096);
    if (!legacy)
        return std::nullopt;
    return std::string("DetectType=") + (legacy->starts_with("DetectType=1") ? "1" : "0") + "\r\n";
}

std::optional<std::string> SwitchesFile::value(std::string_view key) const
{
    const auto content = text();
    if (!content)
        return std::nullopt;
    std::optional<std::string> found;
    forEachLine(*content, [&](std::string_view line) {
        if (!found && keyOf(line) == key)
            found = std::string(line.substr(key.size() + 1));
    });
    return found;
}

bool SwitchesFile::isOn(std::string_view key, bool otherwise) const
{
    const auto written = value(key);
    return written ? *written == "1" : otherwise;
}

void SwitchesFile::set(std::string_view key, std::string_view value)
{
    const std::string path = m_paths.find(m_files, {FileName});
    const auto content = text();
    if (!content && m_files.isFile(path))
        throw cannotCreateFile(path);
    std::string written;
    bool placed = false;
    forEachLine(content.value_or(""), [&](std::string_view line) {
        if (keyOf(line) == key) {
            if (placed)
                return;
            placed = true;
            written.append(key).append("=").append(value).append("\r\n");
        } else {
            written.append(line).append("\r\n");
        }
    });
    if (!placed)
        written.append(key).append("=").append(value).append("\r\n");
    if (!m_files.writeReplacing(path, written))
        throw cannotCreateFile(path);
}

} // namespace fern

#include "core/paths.h"

#include "platform/file_system.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fern {

namespace {
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

AppPaths::AppPaths(std::string directory, char separator) : m_directory(std::move(directory)), m_separator(separator)
{
    if (m_directory.empty() || m_directory.back() != m_separator)
        m_directory += m_separator;
}

std::string AppPaths::path(std::initializer_list<std::string_view> parts) const
{
    std::string out = m_directory;
    bool first = true;
    for (const auto part : parts) {
        if (!first)
            out += m_separator;
        out += part;
        first = false;
    }
    return out;
}

namespace {

/// The first existing path below `base` (which ends in a separator) that `parts` name when case
/// is ignored. Every spelling of a folder is tried, since "images" and "Images" may both exist.
std::optional<std::string> findBelow(const FileSystem& files, const std::string& base,
                                     const std::vector<std::string_view>& parts, std::size_t index, char separator)
{
    const bool last = index + 1 == parts.size();
    const auto tryCandidate = [&](const std::string& candidate) -> std::optional<std::string> {
        if (last)
            return candidate;
        return findBelow(files, candidate + separator, parts, index + 1, separator);
    };
    // The exact spelling first, and without reading the folder: a folder is read only when the
    // exact name is not there, so counting 72 songs reads no folder at all.
    const std::string exact = base + std::string(parts[index]);
    if (last ? files.isFile(exact) || files.isDirectory(exact) : files.isDirectory(exact))
        if (auto found = tryCandidate(exact))
            return found;
    const auto entries = files.list(base);
    if (!entries)
        return std::nullopt;
    std::vector<std::string> others;
    for (const auto& entry : *entries)
        if ((last || entry.kind == DirEntry::Kind::Directory) && entry.name != parts[index] &&
            equalsNoCase(entry.name, parts[index]))
            others.push_back(base + entry.name);
    // Sorted, so the choice between two spellings is the same every time.
    std::sort(others.begin(), others.end());
    for (const auto& candidate : others)
        if (auto found = tryCandidate(candidate))
            return found;
    return std::nullopt;
}

} // namespace

std::string AppPaths::find(const FileSystem& files, std::initializer_list<std::string_view> parts) const
{
    if (parts.size() == 0)
        return m_directory;
    const std::vector<std::string_view> list(parts);
    return findBelow(files, m_directory, list, 0, m_separator).value_or(path(parts));
}

std::string fileNameOf(std::string_view path, char separator)
{
    const auto cut = path.rfind(separator);
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string extensionOf(std::string_view fileName)
{
    const auto dot = fileName.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot));
}

std::string withoutExtension(std::string_view fileName)
{
    const auto dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

std::string absoluteArgument(std::string_view argument, std::string_view startDirectory, char separator)
{
    // With backslashes a drive letter ("C:\GAMES") makes a path absolute too.
    const bool driveLetter = separator == '\\' && argument.size() > 1 && argument[1] == ':';
    if (argument.empty() || argument.front() == separator || driveLetter)
        return std::string(argument);
    const std::string dotPrefix{'.', separator};
    while (argument.substr(0, 2) == dotPrefix)
        argument.remove_prefix(2);
    std::string out(startDirectory);
    if (out.empty() || out.back() != separator)
        out += separator;
    out += argument;
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace fern

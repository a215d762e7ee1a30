#include "core/paths.h"

#include "platform/file_system.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fern {

AppPaths::AppPaths(std::string directory) : m_directory(std::move(directory))
{
    if (m_directory.empty() || m_directory.back() != '/')
        m_directory += '/';
}

std::string AppPaths::path(std::initializer_list<std::string_view> parts) const
{
    std::string out = m_directory;
    bool first = true;
    for (const auto part : parts) {
        if (!first)
            out += '/';
        out += part;
        first = false;
    }
    return out;
}

namespace {

/// The first existing path below `base` (which ends in '/') that `parts` name when case
/// is ignored. Every spelling of a folder is tried, since "images" and "Images" may both exist.
std::optional<std::string> findBelow(const FileSystem& files, const std::string& base,
                                     const std::vector<std::string_view>& parts, std::size_t index)
{
    const bool last = index + 1 == parts.size();
    const auto tryCandidate = [&](const std::string& candidate) -> std::optional<std::string> {
        if (last)
            return candidate;
        return findBelow(files, candidate + '/', parts, index + 1);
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
    return findBelow(files, m_directory, list, 0).value_or(path(parts));
}

std::string fileNameOf(std::string_view path)
{
    const auto cut = path.rfind('/');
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

std::string absoluteArgument(std::string_view argument, std::string_view startDirectory)
{
    if (argument.empty() || argument.front() == '/')
        return std::string(argument);
    while (argument.substr(0, 2) == "./")
        argument.remove_prefix(2);
    std::string out(startDirectory);
    if (out.empty() || out.back() != '/')
        out += '/';
    out += argument;
    return out;
}

} // namespace fern

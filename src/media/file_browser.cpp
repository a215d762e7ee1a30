#include "media/file_browser.h"

#include "core/text.h"
#include "platform/file_system.h"

#include <algorithm>

namespace fern {

namespace {

bool isHidden(std::string_view name)
{
    return !name.empty() && name.front() == '.';
}

/// The folder names of `path` below the root, empty ones (of "//" or a trailing '/') left out.
std::vector<std::string> foldersOf(const std::string& path)
{
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= path.size();) {
        const auto end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

/// A directory path from the root, without a trailing '/' except for the root itself.
std::string tidyDirectory(const std::string& directory)
{
    std::string out;
    for (const auto& part : foldersOf(directory))
        out += '/' + part;
    return out.empty() ? "/" : out;
}

} // namespace

bool matchesMask(std::string_view name, std::string_view mask)
{
    // Iterative wildcard match with one backtrack point: linear in practice, never exponential.
    std::size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lowerAscii(mask[m]) == lowerAscii(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

bool fileNameLess(std::string_view a, std::string_view b)
{
    const auto len = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < len; ++i) {
        const char x = lowerAscii(a[i]), y = lowerAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

void DriveList::setItems(std::vector<std::string> volumes)
{
    m_items = std::move(volumes);
    m_index = m_items.empty() ? -1 : std::min(std::max(m_index, 0), static_cast<int>(m_items.size()) - 1);
    changed();
}

void DriveList::showVolumeOf(const std::string& directory)
{
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const auto& volume = m_items[i];
        const bool holds = directory == volume ||
                           (directory.starts_with(volume) &&
                            (volume.back() == '/' || directory[volume.size()] == '/'));
        if (holds && (best < 0 || volume.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = volume.size();
        }
    }
    if (best != m_index) {
        m_index = best;
        changed();
    }
}

void DriveList::choose(int index)
{
    pick(m_index, index, static_cast<int>(m_items.size()), onChange);
}

void DirectoryList::setDirectory(const std::string& directory)
{
    const std::string tidy = tidyDirectory(directory);
    const bool moved = tidy != m_directory;
    m_directory = tidy;
    reread();
    if (moved && onChange)
        onChange();
}

void DirectoryList::reread()
{
    m_items.clear();
    std::string path = "/";
    m_items.push_back({path, path, 0});
    for (const auto& part : foldersOf(m_directory)) {
        if (path.back() != '/')
            path += '/';
        path += part;
        m_items.push_back({part, path, static_cast<int>(m_items.size())});
    }
    m_current = static_cast<int>(m_items.size()) - 1;
    const int depth = m_current + 1;
    std::vector<std::string> folders;
    if (const auto entries = m_files.list(m_directory)) {
        for (const auto& entry : *entries)
            if (entry.kind == DirEntry::Kind::Directory && !isHidden(entry.name))
                folders.push_back(entry.name);
    }
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return fileNameLess(a, b); });
    const std::string prefix = m_directory.back() == '/' ? m_directory : m_directory + '/';
    for (auto& folder : folders)
        m_items.push_back({folder, prefix + folder, depth});
    changed();
}

void DirectoryList::open(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    setDirectory(m_items[static_cast<std::size_t>(index)].path);
}

std::string FileList::selectedText() const
{
    return m_index >= 0 ? m_items[static_cast<std::size_t>(m_index)] : std::string();
}

std::string FileList::fileName() const
{
    if (m_index < 0)
        return {};
    std::string out = m_directory;
    if (out.empty() || out.back() != '/')
        out += '/';
    return out + selectedText();
}

void FileList::setDirectory(const std::string& directory)
{
    if (directory == m_directory && m_filled)
        return;
    m_directory = directory;
    reread();
}

void FileList::setMask(const std::string& mask)
{
    if (mask == m_mask && m_filled)
        return;
    m_mask = mask;
    reread();
}

void FileList::firstDisplay()
{
    if (!m_filled)
        reread();
}

void FileList::reread()
{
    m_items.clear();
    m_index = -1;
    if (const auto entries = m_files.list(m_directory)) {
        for (const auto& entry : *entries) {
            // The cheap name tests first: most names in a big folder fail the mask.
            if (!isHidden(entry.name) && matchesMask(entry.name, m_mask) && entry.kind == DirEntry::Kind::File)
                m_items.push_back(entry.name);
        }
    }
    std::sort(m_items.begin(), m_items.end(), [](const std::string& a, const std::string& b) { return fileNameLess(a, b); });
    m_filled = true;
    ++m_generation;
    changed();
    if (onChange)
        onChange();
}

void FileList::select(int index)
{
    pick(m_index, index, static_cast<int>(m_items.size()), onChange);
}

} // namespace fern

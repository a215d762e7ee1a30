#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace fern {

class FileSystem;

/// The application directory with its separator. Paths that the emulator gets are formed exactly
/// (`path`); files the program opens itself are found without regard to letter case (`find`), as
/// the program's documents spell one place in two ways ("Images" and "images").
class AppPaths {
public:
    /// `directory` ends with `separator` (it is added when missing).
    AppPaths(std::string directory, char separator);

    const std::string& directory() const { return m_directory; }
    char separator() const { return m_separator; }

    /// The directory followed by `parts` joined with the separator, exactly as given.
    std::string path(std::initializer_list<std::string_view> parts) const;
    /// The existing file or directory that `parts` name when letter case is ignored in each part
    /// below the application directory (an exact match wins); the exact path when none exists.
    std::string find(const FileSystem& files, std::initializer_list<std::string_view> parts) const;

private:
    std::string m_directory;
    char m_separator;
};

/// The part of `path` after its last separator.
std::string fileNameOf(std::string_view path, char separator);
/// The extension of a file name from its last dot on, dot included; empty without a dot.
std::string extensionOf(std::string_view fileName);
/// The file name without its extension.
std::string withoutExtension(std::string_view fileName);
/// `argument` made absolute against `startDirectory` unless it already is (begins with the
/// separator); an empty argument stays empty.
std::string absoluteArgument(std::string_view argument, std::string_view startDirectory, char separator);
/// ASCII letters compared without regard to case; other bytes as they are.
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace fern

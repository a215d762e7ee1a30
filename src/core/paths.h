#pragma once

#include "core/text.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace fern {

class FileSystem;

/// The application directory, ending in '/'. Paths that the emulator gets are formed exactly
/// (`path`); files the program opens itself are found without regard to letter case (`find`), as
/// the program's documents spell one place in two ways ("Images" and "images").
class AppPaths {
public:
    /// A '/' is added to `directory` when it does not end in one.
    explicit AppPaths(std::string directory);

    const std::string& directory() const { return m_directory; }

    /// The directory followed by `parts` joined with '/', exactly as given.
    std::string path(std::initializer_list<std::string_view> parts) const;
    /// The existing file or directory that `parts` name when letter case is ignored in each part
    /// below the application directory (an exact match wins); the exact path when none exists.
    std::string find(const FileSystem& files, std::initializer_list<std::string_view> parts) const;

private:
    std::string m_directory;
};

/// The part of `path` after its last '/'.
std::string fileNameOf(std::string_view path);
/// The extension of a file name from its last dot on, dot included; empty without a dot.
std::string extensionOf(std::string_view fileName);
/// The file name without its extension.
std::string withoutExtension(std::string_view fileName);
/// `argument` made absolute against `startDirectory` unless it already is (begins with '/'), its
/// leading "./" parts dropped; an empty argument stays empty.
std::string absoluteArgument(std::string_view argument, std::string_view startDirectory);

} // namespace fern

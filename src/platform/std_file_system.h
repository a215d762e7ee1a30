#pragma once

#include "platform/file_system.h"

#include <string_view>

namespace fern {

/// The real file system, on the standard library and POSIX.
class StdFileSystem final : public FileSystem {
public:
    bool isFile(const std::string& path) const override;
    bool isDirectory(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path, std::size_t limit) const override;
    std::optional<std::string> readStart(const std::string& path, std::size_t limit) const override;
    bool writeReplacing(const std::string& path, const std::string& bytes) override;
    std::optional<std::vector<DirEntry>> list(const std::string& directory) const override;
    std::vector<std::string> volumes() const override;
};

/// The mount points of a /proc/self/mounts text that a player would browse: volumes of block
/// devices and network or user file systems, not pseudo file systems, snaps or boot partitions.
/// "/" itself is left out (it is always offered first).
std::vector<std::string> browsableMountPoints(std::string_view mountsText);

} // namespace fern

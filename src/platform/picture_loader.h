#pragma once

#include <cstddef>
#include <string>

namespace fern {

enum class PictureFormat { Bitmap, Icon };

/// The largest picture file read: a full-screen true-colour bitmap is a few megabytes.
inline constexpr std::size_t PictureFileLimit = 32u << 20;

/// Checks picture files before a picture control shows them.
class PictureLoader {
public:
    enum class Result { Ok, CannotOpen, NotValid };
    virtual ~PictureLoader() = default;
    /// Whether `path` can be opened and holds a picture of `format`.
    virtual Result check(const std::string& path, PictureFormat format) const = 0;
};

} // namespace fern

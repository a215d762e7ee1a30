#pragma once

#include <optional>
#include <cstddef>
#include <string>

namespace fern {

enum class PictureFormat { Bitmap, Icon };

/// The largest picture file read: a full-screen true-colour bitmap is a few megabytes.
inline constexpr std::size_t PictureFileLimit = 32u << 20;

/// Checks a picture file's content before a picture control shows it.
class PictureLoader {
public:
    enum class Result { Ok, CannotOpen, NotValid };
    virtual ~PictureLoader() = default;
    /// Whether `bytes`, the whole content of a file, hold a picture of `format`.
    virtual bool holds(const std::string& bytes, PictureFormat format) const = 0;
    /// The picture in `picture` (the bytes of a PNG or another format the loader reads) as the
    /// bytes of a bitmap file; nothing when it is no picture.
    virtual std::optional<std::string> toBitmap(const std::string& picture) const = 0;
};

} // namespace fern

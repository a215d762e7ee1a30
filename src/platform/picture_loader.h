#pragma once

#include <optional>
#include <string>

namespace fern {

enum class PictureFormat { Bitmap, Icon };

/// Checks picture files before a picture control shows them.
class PictureLoader {
public:
    enum class Result { Ok, CannotOpen, NotValid };
    virtual ~PictureLoader() = default;
    /// Whether `path` can be opened and holds a picture of `format`.
    virtual Result check(const std::string& path, PictureFormat format) const = 0;
    /// The picture in `picture` (the bytes of a PNG or another format the loader reads) as the
    /// bytes of a bitmap file; nothing when it is no picture.
    virtual std::optional<std::string> toBitmap(const std::string& picture) const = 0;
};

} // namespace fern

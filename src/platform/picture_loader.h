#pragma once

#include <string>

namespace fern {

enum class PictureFormat { Bitmap, Icon };

/// Checks a picture file's content before a picture control shows it.
class PictureLoader {
public:
    enum class Result { Ok, CannotOpen, NotValid };
    virtual ~PictureLoader() = default;
    /// Whether `bytes`, the whole content of a file, hold a picture of `format`.
    virtual bool holds(const std::string& bytes, PictureFormat format) const = 0;
};

} // namespace fern

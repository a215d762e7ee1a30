#pragma once

#include "platform/picture_loader.h"

namespace fern {

/// Checks picture files with Qt's image readers.
class QtPictureLoader final : public PictureLoader {
public:
    Result check(const std::string& path, PictureFormat format) const override;
    std::optional<std::string> toBitmap(const std::string& picture) const override;
};

} // namespace fern

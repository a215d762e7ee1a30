#pragma once

#include "platform/picture_loader.h"

namespace fern {

/// Checks pictures with Qt's image readers.
class QtPictureLoader final : public PictureLoader {
public:
    bool holds(const std::string& bytes, PictureFormat format) const override;
    std::optional<std::string> toBitmap(const std::string& picture) const override;
};

} // namespace fern

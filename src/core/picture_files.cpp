#include "core/picture_files.h"

#include "controls/controls.h"
#include "core/error.h"

namespace fern {

void PictureFiles::load(Picture& picture, std::initializer_list<std::string_view> parts, PictureFormat format) const
{
    const std::string file = m_paths.find(m_files, parts);
    switch (m_loader.check(file, format)) {
    case PictureLoader::Result::Ok:
        picture.show(file);
        return;
    case PictureLoader::Result::CannotOpen:
        throw cannotOpenFile(m_paths.path(parts));
    case PictureLoader::Result::NotValid:
        throw Error("Bitmap image is not valid");
    }
}

} // namespace fern

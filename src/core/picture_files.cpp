#include "core/picture_files.h"

#include "controls/controls.h"
#include "core/error.h"
#include "platform/file_system.h"

#include <memory>

namespace fern {

PictureLoader::Result showPicture(Picture& picture, const std::string& file, PictureFormat format,
                                  const FileSystem& files, const PictureLoader& loader)
{
    auto content = files.read(file, PictureFileLimit);
    if (!content)
        return PictureLoader::Result::CannotOpen;
    if (!loader.holds(*content, format))
        return PictureLoader::Result::NotValid;
    picture.show(file, std::make_shared<const std::string>(std::move(*content)));
    return PictureLoader::Result::Ok;
}

void PictureFiles::load(Picture& picture, std::initializer_list<std::string_view> parts, PictureFormat format) const
{
    const std::string file = m_paths.find(m_files, parts);
    switch (showPicture(picture, file, format, m_files, m_loader)) {
    case PictureLoader::Result::Ok:
        return;
    case PictureLoader::Result::CannotOpen:
        throw cannotOpenFile(m_paths.path(parts));
    case PictureLoader::Result::NotValid:
        throw Error("Bitmap image is not valid");
    }
}

} // namespace fern

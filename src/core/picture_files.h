#pragma once

#include "core/paths.h"
#include "platform/picture_loader.h"

#include <initializer_list>
#include <string_view>

namespace fern {

class FileSystem;
class Picture;

/// Reads `file` once and shows its content in `picture` when it holds a picture of `format`;
/// otherwise leaves the picture as it was and says why.
PictureLoader::Result showPicture(Picture& picture, const std::string& file, PictureFormat format,
                                  const FileSystem& files, const PictureLoader& loader);

/// The picture files of the application directory, found without regard to letter case and
/// checked before a picture control shows them. The files are read anew at every load.
class PictureFiles {
public:
    PictureFiles(const AppPaths& paths, const FileSystem& files, const PictureLoader& loader)
        : m_paths(paths), m_files(files), m_loader(loader) {}

    /// Shows the file that `parts` name below the application directory in `picture`; fails with
    /// "Cannot open file %s" or "Bitmap image is not valid" and leaves the picture as it was.
    void load(Picture& picture, std::initializer_list<std::string_view> parts,
              PictureFormat format = PictureFormat::Bitmap) const;

private:
    const AppPaths& m_paths;
    const FileSystem& m_files;
    const PictureLoader& m_loader;
};

} // namespace fern

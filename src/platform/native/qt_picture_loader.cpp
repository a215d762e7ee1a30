#include "platform/native/qt_picture_loader.h"

#include <QFile>
#include <QImageReader>

namespace fern {

PictureLoader::Result QtPictureLoader::check(const std::string& path, PictureFormat format) const
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::ReadOnly))
        return Result::CannotOpen;
    QImageReader reader(&file);
    const QByteArray expected = format == PictureFormat::Bitmap ? "bmp" : "ico";
    return reader.canRead() && reader.format() == expected ? Result::Ok : Result::NotValid;
}

} // namespace fern

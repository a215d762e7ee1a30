#include "platform/native/qt_picture_loader.h"

#include "platform/std_file_system.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace fern {

PictureLoader::Result QtPictureLoader::check(const std::string& path, PictureFormat format) const
{
    // Read by its bytes: a QString path would lose a name that is not valid UTF-8.
    const auto content = StdFileSystem().read(path, PictureFileLimit);
    if (!content)
        return Result::CannotOpen;
    QByteArray bytes = QByteArray::fromStdString(*content);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray expected = format == PictureFormat::Bitmap ? "bmp" : "ico";
    // Read as the expected format: that spares loading every image plugin to guess, and content
    // of any other format is not valid.
    QImageReader reader(&buffer, expected);
    return reader.canRead() && reader.format() == expected ? Result::Ok : Result::NotValid;
}

} // namespace fern

#include "platform/native/qt_picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

namespace fern {

bool QtPictureLoader::holds(const std::string& content, PictureFormat format) const
{
    QByteArray bytes = QByteArray::fromRawData(content.data(), static_cast<qsizetype>(content.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray expected = format == PictureFormat::Bitmap ? "bmp" : "ico";
    // Read as the expected format only: content of any other format is not valid, and Qt's guess,
    // which it makes even when told the format, would load every image plugin to ask each first.
    QImageReader reader(&buffer, expected);
    reader.setAutoDetectImageFormat(false);
    return reader.canRead() && reader.format() == expected;
}

std::optional<std::string> QtPictureLoader::toBitmap(const std::string& picture) const
{
    QImage image;
    if (!image.loadFromData(QByteArray::fromStdString(picture)))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 24 bits a pixel: the form every reader of bitmaps knows.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return std::nullopt;
    return bytes.toStdString();
}

} // namespace fern

#pragma once

// The one place where the file system's bytes meet Qt's text: views and the native seams share it.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

namespace fern {

/// The file system's bytes as text for the screen. For display only: the way back may differ.
inline QString toQt(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

/// Text from the screen as the file system's bytes (names typed or picked by the player).
inline std::string fromQt(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

} // namespace fern

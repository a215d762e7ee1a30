#pragma once

// The one place where the file system's bytes meet Qt's text: views and the native seams share it.

#include "core/text.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace fern {

/// The file system's bytes as text for the screen, a name in Latin-1 with its own letters. For
/// display only: the way back may differ.
inline QString toQt(std::string_view bytes)
{
    return QString::fromStdString(displayUtf8(bytes));
}

/// Text from the screen as the file system's bytes (names typed or picked by the player).
inline std::string fromQt(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

} // namespace fern

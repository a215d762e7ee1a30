#include "platform/native/file_hash.h"

#include <array>
#include <fstream>

namespace fern {

std::optional<FileHash> hashFile(const std::string& path, QCryptographicHash::Algorithm algorithm)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    QCryptographicHash hash(algorithm);
    std::array<char, 1 << 16> block;
    FileHash result;
    while (in.read(block.data(), block.size()) || in.gcount() > 0) {
        hash.addData(QByteArrayView(block.data(), in.gcount()));
        result.size += static_cast<std::uintmax_t>(in.gcount());
    }
    if (in.bad())
        return std::nullopt;
    result.hex = hash.result().toHex().toStdString();
    return result;
}

} // namespace fern

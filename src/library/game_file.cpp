/*
 * Decides whether a file is an MSX game and extracts the bytes to load. loadGameFile reads the
 * file, takes the name after the last slash and passes name and bytes to examineGameFile, which
 * routes by extension: zip names to examineZip, names ending in .gz to examineGzip, and known
 * cartridge or disk names are taken as they are. The archive routes run libarchive over the
 * in-memory bytes and share readEntry for size-limited unpacking; failures become an Unreadable
 * GameFile carrying a readable reason.
 */
#include "library/game_file.h"

#include "platform/regular_file.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <memory>

namespace fern::library {
namespace {

// Only the name's characters are folded to lower case, so suffix must already be lower case:
// "GAME.ROM" matches ".rom", but nothing matches ".ROM".
bool endsWithNoCase(std::string_view name, std::string_view suffix)
{
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char s, char n) { return s == (n >= 'A' && n <= 'Z' ? n - 'A' + 'a' : n); });
}

std::optional<GameKind> plainKind(std::string_view name)
{
    struct Extension {
        std::string_view text;
        GameKind kind;
    };
    static constexpr std::array<Extension, 9> extensions{{{".rom", GameKind::Cartridge},
                                                          {".mx1", GameKind::Cartridge},
                                                          {".mx2", GameKind::Cartridge},
                                                          {".ri", GameKind::Cartridge},
                                                          {".dsk", GameKind::Disk},
                                                          {".di1", GameKind::Disk},
                                                          {".di2", GameKind::Disk},
                                                          {".xsa", GameKind::Disk},
                                                          {".dmk", GameKind::Disk}}};
    // The name must be longer than the extension, so a bare ".rom" has no kind.
    for (const auto& extension : extensions)
        if (name.size() > extension.text.size() && endsWithNoCase(name, extension.text))
            return extension.kind;
    return std::nullopt;
}

using Archive = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

GameFile unreadable(std::string reason)
{
    GameFile file;
    file.verdict = GameFile::Verdict::Unreadable;
    file.reason = std::move(reason);
    return file;
}

std::string archiveError(struct archive* a, std::string_view what)
{
    // When libarchive has no message, only what is returned.
    const char* text = archive_error_string(a);
    return std::string(what) + (text ? std::string(": ") + text : std::string());
}

// Reads the current entry's data, refusing it past kMaxEntryBytes; nothing with `reason` set on failure.
std::optional<std::string> readEntry(struct archive* a, std::string& reason)
{
    std::string data;
    std::array<char, 1 << 16> block;
    for (;;) {
        // Reads in 64 KiB blocks; zero means the entry has ended, a negative count an error.
        const la_ssize_t n = archive_read_data(a, block.data(), block.size());
        if (n < 0) {
            reason = archiveError(a, "damaged archive");
            return std::nullopt;
        }
        if (n == 0)
            return data;
        // Checked before appending, so data never grows past kMaxEntryBytes.
        if (data.size() + static_cast<std::size_t>(n) > kMaxEntryBytes) {
            reason = "unpacked it is over 8 MB";
            return std::nullopt;
        }
        data.append(block.data(), static_cast<std::size_t>(n));
    }
}

GameFile examineGzip(GameKind kind, std::string_view bytes)
{
    Archive a(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(a.get());
    // The raw format with the gzip filter presents the decompressed stream as one entry.
    archive_read_support_format_raw(a.get());
    struct archive_entry* entry = nullptr;
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK ||
        archive_read_next_header(a.get(), &entry) != ARCHIVE_OK)
        return unreadable(archiveError(a.get(), "not a gzip file"));
    // The raw format also reads input that has no filter, so without this check uncompressed bytes
    // in a .gz file would pass as unpacked data.
    if (archive_filter_code(a.get(), 0) != ARCHIVE_FILTER_GZIP)
        return unreadable("not a gzip file");
    std::string reason;
    auto data = readEntry(a.get(), reason);
    if (!data)
        return unreadable(reason);
    if (data->empty())
        return unreadable("unpacked it is empty");
    GameFile file;
    file.verdict = GameFile::Verdict::Game;
    file.kind = kind;
    file.payload = std::move(*data);
    return file;
}

GameFile examineZip(std::string_view bytes)
{
    Archive a(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(a.get());
    struct archive_entry* entry = nullptr;
    if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return unreadable(archiveError(a.get(), "not a zip archive"));
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF)
        return unreadable("the zip archive is empty");
    // A header read with a warning is still accepted.
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
        return unreadable(archiveError(a.get(), "damaged zip archive"));
    const char* path = archive_entry_pathname(entry);
    const std::string name = path ? path : "";
    // Only the first entry is ever unpacked: openMSX loads it and nothing else, so an archive of
    // thousands of entries costs no more than one of one.
    const auto kind = plainKind(name);
    if (!kind)
        return unreadable("its first entry \"" + name + "\" is no cartridge or disk");
    // libarchive names the entry's compression method in the format's name, "ZIP 2.0 (deflation)".
    const char* format = archive_format_name(a.get());
    if (!format || std::string_view(format).find("(deflation)") == std::string_view::npos)
        return unreadable("its first entry \"" + name + "\" is not deflate-compressed, which openMSX refuses");
    if (archive_entry_is_encrypted(entry))
        return unreadable("its first entry \"" + name + "\" is encrypted");
    // The declared size rejects an oversized entry before unpacking; readEntry still enforces the
    // limit when the size is unset or differs.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > static_cast<la_int64_t>(kMaxEntryBytes))
        return unreadable("its first entry \"" + name + "\" is over 8 MB");
    std::string reason;
    auto data = readEntry(a.get(), reason);
    if (!data)
        return unreadable("its first entry \"" + name + "\": " + reason);
    if (data->empty())
        return unreadable("its first entry \"" + name + "\" is empty");
    GameFile file;
    file.verdict = GameFile::Verdict::Game;
    file.kind = *kind;
    file.entryName = name;
    file.payload = std::move(*data);
    // Only this zip route sets savesLost, and only for disk entries.
    file.savesLost = *kind == GameKind::Disk;
    return file;
}

} // namespace

std::optional<GameKind> gameKindOfName(std::string_view fileName)
{
    // "game.dsk.gz" drops its last three characters and is classed by "game.dsk" as a disk;
    // "game.gz" leaves "game" and has no kind.
    if (endsWithNoCase(fileName, ".gz"))
        return plainKind(fileName.substr(0, fileName.size() - 3));
    return plainKind(fileName);
}

bool isZipName(std::string_view fileName)
{
    return fileName.size() > 4 && endsWithNoCase(fileName, ".zip");
}

GameFile examineGameFile(std::string_view fileName, std::string_view bytes)
{
    // Zip names are handled before the empty-file check below, so an empty zip is reported by
    // examineZip.
    if (isZipName(fileName))
        return examineZip(bytes);
    const auto kind = gameKindOfName(fileName);
    // An unknown extension returns a default GameFile with no reason; loadGameFile then attaches
    // the raw bytes.
    if (!kind)
        return {};
    if (bytes.empty())
        return unreadable("the file is empty");
    if (endsWithNoCase(fileName, ".gz"))
        return examineGzip(*kind, bytes);
    GameFile file;
    file.verdict = GameFile::Verdict::Game;
    file.kind = *kind;
    file.payload = std::string(bytes);
    return file;
}

GameFile loadGameFile(const std::string& path, std::size_t limit)
{
    auto bytes = readRegularFile(path, limit);
    if (!bytes.bytes)
        return unreadable(bytes.failure);
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the name.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    auto file = examineGameFile(name, *bytes.bytes);
    // Only files that are not games keep their raw bytes as payload; games carry the unpacked or
    // copied data from examineGameFile.
    if (file.verdict == GameFile::Verdict::NotAGame)
        file.payload = std::move(*bytes.bytes);
    return file;
}

} // namespace fern::library

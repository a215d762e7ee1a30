#pragma once

#include "platform/software_database.h"

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace fern {

class FileSystem;

/// Where Debian's openmsx-data puts the software database.
inline constexpr const char* OpenMsxSoftwareDatabase = "/usr/share/openmsx/softwaredb.xml";

/// The software database read from openMSX's XML file with QXmlStreamReader; ROM files hashed
/// with QCryptographicHash.
class XmlSoftwareDatabase final : public SoftwareDatabase {
public:
    enum class Parse { OnFirstNeed, Ahead };
    /// The file at `path` is parsed on the first state() or find(), or with Parse::Ahead at once
    /// on a worker thread, which the first need then waits for.
    /// `files` reads the database file, from the worker thread too.
    explicit XmlSoftwareDatabase(const FileSystem& files, std::string path = OpenMsxSoftwareDatabase,
                                 Parse parse = Parse::OnFirstNeed);
    ~XmlSoftwareDatabase() override;
    /// Starts the parse on a worker thread now, unless it has started or is done.
    void parseAhead();
    XmlSoftwareDatabase(const XmlSoftwareDatabase&) = delete;
    XmlSoftwareDatabase& operator=(const XmlSoftwareDatabase&) = delete;

    std::optional<RomDigest> digest(const std::string& path) const override;
    State state() override;
    std::optional<SoftwareDump> find(const std::string& sha1) override;

    /// The SHA1 of `bytes` as 40 lowercase hexadecimal digits.
    static std::string sha1Of(std::string_view bytes);

    /// Files larger than this are not hashed: no cartridge is that large.
    static constexpr std::uintmax_t LargestRom = 32u << 20;

private:
    struct Content {
        State state = State::Missing;
        std::unordered_map<std::string, SoftwareDump> dumps;
    };
    static std::shared_ptr<const Content> parse(const FileSystem& files, const std::string& path);
    const Content& content();

    const FileSystem& m_files;
    std::string m_path;
    std::future<std::shared_ptr<const Content>> m_parsing;
    std::shared_ptr<const Content> m_content;
};

} // namespace fern

#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fern {

/// What the software database says about one dump: a ROM file known by its SHA1.
struct SoftwareDump {
    std::string title;
    std::string company;
    std::string year;
    /// The mapper type as the database writes it ("KonamiSCC", "page23"); empty when it gives none.
    std::string type;
};

/// A ROM file's size and the SHA1 of its contents.
struct RomDigest {
    std::uintmax_t size = 0;
    /// 40 lowercase hexadecimal digits; empty for a file too large to be a cartridge (not hashed).
    std::string sha1;
    /// The file's bytes as they were hashed, so that nothing reads the file twice; empty when not hashed.
    std::string bytes = {};
};

/// openMSX's software database (softwaredb.xml): cartridges known by the SHA1 of their contents.
class SoftwareDatabase {
public:
    enum class State { Ready, Missing, Unreadable };
    virtual ~SoftwareDatabase() = default;
    /// The size and SHA1 of the file at `path`; nothing when it cannot be read.
    virtual std::optional<RomDigest> digest(const std::string& path) const = 0;
    /// Whether the database can be used: Missing when its file does not exist, Unreadable when it
    /// cannot be read or parsed. The file is parsed once, on the first call (or waited for, when
    /// the parse was started ahead).
    virtual State state() = 0;
    /// The dump whose SHA1 is `sha1` (lowercase hex); nothing when the database does not know it
    /// or is not Ready.
    virtual std::optional<SoftwareDump> find(const std::string& sha1) = 0;
};

} // namespace fern

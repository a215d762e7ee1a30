#include "platform/native/xml_software_database.h"

#include "library/game_file.h"
#include "platform/file_system.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QXmlStreamReader>

#include <filesystem>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fern {

namespace {

bool isSha1(const std::string& text)
{
    return text.size() == 40 &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// openMSX's own database is about a megabyte.
constexpr std::size_t DatabaseFileLimit = 32u << 20;
// It declares no entities of its own; a document that does so only to blow a title up to
// millions of characters is refused.
constexpr int EntityExpansionLimit = 256;
// Its titles and companies are a few dozen characters; each text is cut while it is read, so a
// hostile one never reaches a label (whose layout would freeze on millions of characters).
constexpr qsizetype TextLimit = 200;

// The element's text, child elements' text included, trimmed and cut to TextLimit characters.
std::string elementText(QXmlStreamReader& xml)
{
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (text.size() <= TextLimit) {
                QStringView piece = xml.text();
                // Leading blanks are trimmed away: they take no room.
                while (text.isEmpty() && !piece.isEmpty() && piece.front().isSpace())
                    piece = piece.mid(1);
                text += piece.left(TextLimit + 1 - text.size());
            }
            break;
        default:
            break;
        }
    }
    text = text.trimmed();
    if (text.size() > TextLimit)
        text.truncate(text[TextLimit - 1].isHighSurrogate() ? TextLimit - 1 : TextLimit);
    return text.toStdString();
}

/// One ROM of a dump: its type and every SHA1 it is known by.
struct Rom {
    std::string type;
    std::vector<std::string> hashes;
};

/// Reads a dump's child (<rom>, <megarom>, <original> ...) up to its end.
Rom readRom(QXmlStreamReader& xml)
{
    Rom rom;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"type") {
            rom.type = elementText(xml);
        } else if (xml.name() == u"hash") {
            // Older databases write algo="sha1"; newer ones leave it out. Other digests are no use.
            // Decided before the text is read: that ends the attributes' life.
            const auto algo = xml.attributes().value(QLatin1StringView("algo"));
            const bool sha1 = algo.isEmpty() || algo.compare(u"sha1", Qt::CaseInsensitive) == 0;
            std::string hash = QString::fromStdString(elementText(xml)).toLower().toStdString();
            if (sha1 && isSha1(hash))
                rom.hashes.push_back(std::move(hash));
        } else {
            xml.skipCurrentElement();
        }
    }
    return rom;
}

/// Reads a <software> up to its end and files each of its dumps under its SHA1s.
void readSoftware(QXmlStreamReader& xml, std::unordered_map<std::string, SoftwareDump>& dumps)
{
    SoftwareDump software;
    std::vector<Rom> roms;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"title") {
            software.title = elementText(xml);
        } else if (xml.name() == u"company") {
            software.company = elementText(xml);
        } else if (xml.name() == u"year") {
            software.year = elementText(xml);
        } else if (xml.name() == u"dump") {
            while (xml.readNextStartElement())
                roms.push_back(readRom(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    for (Rom& rom : roms)
        for (std::string& hash : rom.hashes) {
            SoftwareDump dump = software;
            dump.type = rom.type;
            // The first entry of a SHA1 wins, as in openMSX.
            dumps.emplace(std::move(hash), std::move(dump));
        }
}

} // namespace

XmlSoftwareDatabase::XmlSoftwareDatabase(const FileSystem& files, std::string path, Parse parse)
    : m_files(files), m_path(std::move(path))
{
    if (parse == Parse::Ahead)
        parseAhead();
}

void XmlSoftwareDatabase::parseAhead()
{
    if (!m_content && !m_parsing.valid())
        m_parsing = std::async(std::launch::async, [this] { return XmlSoftwareDatabase::parse(m_files, m_path); });
}

XmlSoftwareDatabase::~XmlSoftwareDatabase()
{
    // A parse still under way must end before the object it reports to is gone.
    if (m_parsing.valid())
        m_parsing.wait();
}

std::shared_ptr<const XmlSoftwareDatabase::Content> XmlSoftwareDatabase::parse(const FileSystem& files, const std::string& path)
{
    auto content = std::make_shared<Content>();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        content->state = State::Missing;
        return content;
    }
    content->state = State::Unreadable;
    // Read by its bytes: a QString path would lose a name that is not valid UTF-8.
    const auto bytes = files.read(path, DatabaseFileLimit);
    if (!bytes)
        return content;
    QXmlStreamReader xml(QByteArray::fromStdString(*bytes));
    xml.setEntityExpansionLimit(EntityExpansionLimit);
    if (!xml.readNextStartElement() || xml.name() != u"softwaredb")
        return content;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"software")
            readSoftware(xml, content->dumps);
        else
            xml.skipCurrentElement();
    }
    if (xml.hasError()) {
        content->dumps.clear();
        return content;
    }
    content->state = State::Ready;
    return content;
}

const XmlSoftwareDatabase::Content& XmlSoftwareDatabase::content()
{
    if (!m_content)
        m_content = m_parsing.valid() ? m_parsing.get() : parse(m_files, m_path);
    return *m_content;
}

SoftwareDatabase::State XmlSoftwareDatabase::state()
{
    return content().state;
}

std::optional<SoftwareDump> XmlSoftwareDatabase::find(const std::string& sha1)
{
    const auto& dumps = content().dumps;
    const auto it = dumps.find(sha1);
    return it == dumps.end() ? std::nullopt : std::optional<SoftwareDump>(it->second);
}

std::optional<RomDigest> XmlSoftwareDatabase::digest(const std::string& path) const
{
    RomDigest digest;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) > LargestRom) {
        digest.size = static_cast<std::uintmax_t>(status.st_size);
        return digest;
    }
    // Read once, as openMSX loads it (a zip's or gzip's entry, not the archive), and as a regular
    // file only: a FIFO put in its place cannot hold the pick, and the guess takes the same bytes.
    auto file = library::loadGameFile(path, LargestRom);
    if (file.verdict == library::GameFile::Verdict::Unreadable)
        return std::nullopt;
    digest.size = file.payload.size();
    digest.sha1 = sha1Of(file.payload);
    digest.bytes = std::move(file.payload);
    return digest;
}

std::string XmlSoftwareDatabase::sha1Of(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha1)
        .toHex()
        .toStdString();
}

} // namespace fern

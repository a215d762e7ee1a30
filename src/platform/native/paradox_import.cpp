#include "platform/native/paradox_import.h"

#include "brain/sqlite_game_table.h"
#include "core/error.h"

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <dirent.h>
#include <dlfcn.h>
#include <iconv.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The old table is only ever read, linked to its kept name and then replaced by a rename, so a kill
// at any moment leaves either the old table (imported again at the next start) or the new one.

namespace fern {

namespace {

// Every pxlib function the import calls.
#define FERN_PX_FUNCTIONS(X)                                                                       \
    X(PX_new3)                                                                                     \
    X(PX_delete)                                                                                   \
    X(PX_open_file)                                                                                \
    X(PX_close)                                                                                    \
    X(PX_get_num_fields)                                                                           \
    X(PX_get_fields)                                                                               \
    X(PX_get_num_records)                                                                          \
    X(PX_get_recordsize)                                                                           \
    X(PX_get_record2)                                                                              \
    X(PX_get_data_alpha)

/// pxlib's functions, taken from the library when an old table is first read. Linked, the library
/// and the GIO, GObject and libxml2 it brings would load before every start's first line, about
/// 4 ms of processor time, for an import that happens once in a player's life if at all.
struct PxApi {
#define FERN_PX_MEMBER(name) decltype(&::name) name = nullptr;
    FERN_PX_FUNCTIONS(FERN_PX_MEMBER)
#undef FERN_PX_MEMBER

    /// Loaded once and kept; nullptr when the library or one of its functions is missing.
    static const PxApi* load()
    {
        static const PxApi* const loaded = []() -> const PxApi* {
            void* library = ::dlopen("libpx.so.0", RTLD_LAZY | RTLD_LOCAL);
            if (!library)
                return nullptr;
            static PxApi api;
            bool complete = true;
#define FERN_PX_RESOLVE(name)                                                                      \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name));                     \
    complete = complete && api.name;
            FERN_PX_FUNCTIONS(FERN_PX_RESOLVE)
#undef FERN_PX_RESOLVE
            return complete ? &api : nullptr;
        }();
        return loaded;
    }
};

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

/// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

/// Whether the file at `path` is a regular file whose first bytes are a Paradox table's header
/// (record size, header size in 2 KB steps, a data table's file type, a valid block size).
bool isParadoxTable(const std::string& path)
{
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    unsigned char head[16] = {};
    if (::read(fd.get(), head, sizeof head) < 6 || std::memcmp(head, "SQLite format 3", 16) == 0)
        return false;
    const unsigned recordSize = head[0] | head[1] << 8;
    const unsigned headerSize = head[2] | head[3] << 8;
    const unsigned fileType = head[4];
    const unsigned blockKb = head[5];
    const bool blockSize = blockKb == 1 || blockKb == 2 || blockKb == 3 || blockKb == 4 || blockKb == 8 ||
                           blockKb == 16 || blockKb == 32;
    return recordSize > 0 && headerSize > 0 && headerSize % 0x800 == 0 &&
           (fileType == pxfFileTypIndexDB || fileType == pxfFileTypNonIndexDB) && blockSize;
}

/// Text in a code page to UTF-8. pxlib's own recoding gives a field's width in bytes to the
/// result, which would cut a name whose accented letters take two bytes each.
class Decoder {
public:
    explicit Decoder(int codePage)
    {
        m_iconv = ::iconv_open("UTF-8", ("CP" + std::to_string(codePage)).c_str());
        // A header without a code page iconv knows: the Windows one the tables were made under.
        if (m_iconv == reinterpret_cast<iconv_t>(-1))
            m_iconv = ::iconv_open("UTF-8", "CP1252");
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { ::iconv_close(m_iconv); }

    /// Nothing when the bytes are not text of the code page.
    std::optional<std::string> decode(const std::string& bytes)
    {
        std::string out(bytes.size() * 4, '\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        ::iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(m_iconv, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_iconv;
};

void rememberError(pxdoc_t*, int type, const char* message, void* data)
{
    if (type != PX_Warning)
        static_cast<std::string*>(data)->assign(message ? message : "");
}

/// The records of the Paradox table at `path` that are not marked deleted, decoded to UTF-8.
std::vector<GameRecordTexts> readParadox(const std::string& path)
{
    const PxApi* px = PxApi::load();
    if (!px)
        throw Error("Cannot read the old game table " + path + ": install pxlib1");
    const Error damaged(path + " is a damaged Paradox table");
    std::string lastError;
    const auto closer = [px](pxdoc_t* doc) { px->PX_delete(doc); };
    std::unique_ptr<pxdoc_t, decltype(closer)> doc(
        px->PX_new3(rememberError, nullptr, nullptr, nullptr, &lastError), closer);
    if (!doc)
        throw damaged;
    if (px->PX_open_file(doc.get(), path.c_str()) != 0)
        throw damaged;
    struct Closing {
        const PxApi* px;
        pxdoc_t* doc;
        ~Closing() { px->PX_close(doc); }
    } closing{px, doc.get()};

    const pxhead_t& head = *doc->px_head;
    // pxlib reads what is there: a file cut short is found by its size.
    struct stat status {};
    const long long expected = head.px_headersize + static_cast<long long>(head.px_fileblocks) * head.px_maxtablesize * 1024;
    if (::stat(path.c_str(), &status) != 0 || status.st_size < expected)
        throw damaged;

    // Fields by name, in any order and letter case; only the game record's eleven, all text.
    const Error notGameTable(path + " is not a game table");
    const int count = px->PX_get_num_fields(doc.get());
    const pxfield_t* fields = px->PX_get_fields(doc.get());
    if (count != static_cast<int>(std::size(FieldNames)) || !fields)
        throw notGameTable;
    struct Column {
        std::size_t field;
        int offset, length;
    };
    std::vector<Column> columns;
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = lowered(fields[i].px_fname ? fields[i].px_fname : "");
        const auto* known = std::find_if(std::begin(FieldNames), std::end(FieldNames),
                                         [&](const char* field) { return lowered(field) == name; });
        const auto field = static_cast<std::size_t>(known - std::begin(FieldNames));
        if (known == std::end(FieldNames) || fields[i].px_ftype != pxfAlpha ||
            std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.field == field; }))
            throw notGameTable;
        columns.push_back({field, offset, fields[i].px_flen});
        offset += fields[i].px_flen;
    }
    Decoder decoder(head.px_doscodepage);

    std::vector<GameRecordTexts> records;
    const int total = px->PX_get_num_records(doc.get());
    std::vector<char> record(static_cast<std::size_t>(std::max(px->PX_get_recordsize(doc.get()), offset)));
    for (int recno = 0; recno < total; ++recno) {
        int deleted = 0;
        pxdatablockinfo_t block {};
        if (!px->PX_get_record2(doc.get(), recno, record.data(), &deleted, &block))
            throw damaged;
        GameRecordTexts texts;
        for (const Column& column : columns) {
            char* value = nullptr;
            const int got = px->PX_get_data_alpha(doc.get(), record.data() + column.offset, column.length, &value);
            if (got < 0)
                throw damaged;
            if (got > 0 && value) {
                const std::string bytes = value;
                doc->free(doc.get(), value);
                const auto text = decoder.decode(bytes);
                if (!text)
                    throw damaged;
                texts[column.field] = *text;
            }
        }
        records.push_back(std::move(texts));
    }
    return records;
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

bool exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

/// Gives `from` the name `to` as well; never replaces another file of that name.
void linkTo(const std::string& from, const std::string& to)
{
    if (sameFile(from, to))
        return; // done before an earlier import was cut short
    if (::link(from.c_str(), to.c_str()) != 0)
        throw cannotCreateFile(to);
}

void sync(const std::string& path, int flags)
{
    const Descriptor fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0)
        throw Error("Cannot write " + path + ": " + std::strerror(errno));
}

/// The names in `folder` of the old table's other files: the table's name with another extension
/// of a Paradox table (.PX, .Xnn, .Ynn, .VAL, .MB), in any letter case.
std::vector<std::string> companionsOf(const std::string& folder, const std::string& table)
{
    const std::string stem = lowered(table.substr(0, table.rfind('.'))) + ".";
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        const std::string low = lowered(name);
        if (low.size() <= stem.size() || low.compare(0, stem.size(), stem) != 0)
            continue;
        const std::string extension = low.substr(stem.size());
        const bool index = extension.size() == 3 && (extension[0] == 'x' || extension[0] == 'y') &&
                           std::isalnum(static_cast<unsigned char>(extension[1])) &&
                           std::isalnum(static_cast<unsigned char>(extension[2]));
        if (index || extension == "px" || extension == "val" || extension == "mb")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string prefixNumber(int n) { return n == 1 ? "paradox-" : "paradox" + std::to_string(n) + "-"; }

/// "paradox-", then "paradox2-" and so on: the prefix under which the table is kept already (an
/// import cut short), else the first one under which none of `names` is taken.
std::string keptPrefix(const std::string& folder, const std::string& table, const std::vector<std::string>& names)
{
    constexpr int Tries = 100;
    for (int n = 1; n <= Tries; ++n)
        if (sameFile(folder + table, folder + prefixNumber(n) + table))
            return prefixNumber(n);
    for (int n = 1;; ++n) {
        const std::string prefix = prefixNumber(n);
        if (std::none_of(names.begin(), names.end(), [&](const std::string& name) { return exists(folder + prefix + name); }))
            return prefix;
    }
}

} // namespace

std::string importingName(const std::string& tablePath) { return tablePath + ".importing"; }

ParadoxImport::ParadoxImport(std::function<void(const char*)> afterStep) : m_afterStep(std::move(afterStep)) {}

std::optional<ImportedTable> ParadoxImport::importParadox(const std::string& tablePath)
{
    const auto step = [this](const char* name) {
        if (m_afterStep)
            m_afterStep(name);
    };
    const std::string temporary = importingName(tablePath);
    // What an import cut short left: the new table was not complete, the old one is still there.
    std::remove(temporary.c_str());
    std::remove((temporary + "-journal").c_str());
    if (!isParadoxTable(tablePath))
        return std::nullopt;
    const auto records = readParadox(tablePath);

    const std::size_t slash = tablePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : tablePath.substr(0, slash + 1);
    const std::string table = tablePath.substr(folder.size());
    const std::string folderToSync = folder.empty() ? std::string(".") : folder;
    const std::vector<std::string> companions = companionsOf(folder, table);
    std::vector<std::string> names = companions;
    names.insert(names.begin(), table);
    const std::string prefix = keptPrefix(folder, table, names);

    linkTo(tablePath, folder + prefix + table);
    for (const std::string& companion : companions) {
        linkTo(folder + companion, folder + prefix + companion);
        ::unlink((folder + companion).c_str());
    }
    sync(tablePath, O_RDONLY);
    sync(folderToSync, O_RDONLY | O_DIRECTORY);
    step("kept");

    writeGameTable(temporary, records);
    step("written");
    if (::rename(temporary.c_str(), tablePath.c_str()) != 0)
        throw cannotCreateFile(tablePath);
    sync(folderToSync, O_RDONLY | O_DIRECTORY);
    step("replaced");

    ImportedTable imported{static_cast<int>(records.size()), folder, {}};
    for (const std::string& name : names)
        imported.keptFiles.push_back(prefix + name);
    return imported;
}

} // namespace fern

// fern-paradox-reader TABLE: reads an old Paradox game table with pxlib (Debian's pxlib1) and
// writes its records that are not marked deleted, decoded to UTF-8, on its standard output
// (platform/native/paradox_wire.h). The launcher ends it when it takes too long: pxlib loops for
// ever on some damaged tables.

#include "brain/sqlite_game_table.h"
#include "core/text.h"
#include "platform/native/paradox_wire.h"

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace fern::paradox {

namespace {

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

    /// A byte the code page does not define becomes U+FFFD, the replacement character: one odd
    /// letter must not cost the player the whole table.
    std::string decode(const std::string& bytes)
    {
        std::string out(bytes.size() * 4, '\0');
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char* to = out.data();
        std::size_t outLeft = out.size();
        ::iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
        while (::iconv(m_iconv, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1) && inLeft > 0 &&
               outLeft >= 3 && (errno == EILSEQ || errno == EINVAL)) {
            // Every byte takes at most 4 bytes of output, U+FFFD 3, so there is always room.
            *to++ = '\xEF';
            *to++ = '\xBF';
            *to++ = '\xBD';
            outLeft -= 3;
            ++in;
            --inLeft;
        }
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t m_iconv;
};

void ignoreError(pxdoc_t*, int, const char*, void*) {}

bool writeAll(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Reads the table at `path`, writing each live record as it is read; the closing mark.
char readTable(const std::string& path)
{
    const auto closer = [](pxdoc_t* doc) { PX_delete(doc); };
    std::unique_ptr<pxdoc_t, decltype(closer)> doc(PX_new3(ignoreError, nullptr, nullptr, nullptr, nullptr), closer);
    if (!doc || PX_open_file(doc.get(), path.c_str()) != 0)
        return DamagedMark;
    struct Closing {
        pxdoc_t* doc;
        ~Closing() { PX_close(doc); }
    } closing{doc.get()};

    const pxhead_t& head = *doc->px_head;
    // pxlib reads what is there: a file cut short is found by its size.
    struct stat status {};
    const long long expected =
        head.px_headersize + static_cast<long long>(head.px_fileblocks) * head.px_maxtablesize * 1024;
    if (::stat(path.c_str(), &status) != 0 || status.st_size < expected)
        return DamagedMark;

    // Fields by name, in any order and letter case; only the game record's eleven, all text.
    const int count = PX_get_num_fields(doc.get());
    const pxfield_t* fields = PX_get_fields(doc.get());
    if (count != static_cast<int>(std::size(FieldNames)) || !fields)
        return NotGameTableMark;
    struct Column {
        std::size_t field;
        int offset, length;
    };
    std::vector<Column> columns;
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = fields[i].px_fname ? fields[i].px_fname : "";
        const auto* known = std::find_if(std::begin(FieldNames), std::end(FieldNames),
                                         [&](const char* field) { return equalsNoCase(field, name); });
        const auto field = static_cast<std::size_t>(known - std::begin(FieldNames));
        if (known == std::end(FieldNames) || fields[i].px_ftype != pxfAlpha ||
            std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.field == field; }))
            return NotGameTableMark;
        columns.push_back({field, offset, fields[i].px_flen});
        offset += fields[i].px_flen;
    }
    Decoder decoder(head.px_doscodepage);

    const int total = PX_get_num_records(doc.get());
    std::vector<char> record(static_cast<std::size_t>(std::max(PX_get_recordsize(doc.get()), offset)));
    for (int recno = 0; recno < total; ++recno) {
        int deleted = 0;
        pxdatablockinfo_t block {};
        if (!PX_get_record2(doc.get(), recno, record.data(), &deleted, &block))
            return DamagedMark;
        GameRecordTexts texts;
        for (const Column& column : columns) {
            char* value = nullptr;
            const int got = PX_get_data_alpha(doc.get(), record.data() + column.offset, column.length, &value);
            if (got < 0)
                return DamagedMark;
            if (got > 0 && value) {
                const std::string bytes = value;
                doc->free(doc.get(), value);
                texts[column.field] = decoder.decode(bytes);
            }
        }
        if (!writeAll(encodedRecord(texts)))
            return 0;
    }
    return EndMark;
}

} // namespace

} // namespace fern::paradox

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const char mark = fern::paradox::readTable(argv[1]);
    return mark != 0 && fern::paradox::writeAll(std::string(1, mark)) ? 0 : 1;
}

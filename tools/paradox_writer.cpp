/*
 * Writes a Paradox table through pxlib. A malloc'd field array with strdup'd names is handed to
 * pxlib, which creates the file and takes the code page and key count. Each record is recoded from
 * UTF-8 with iconv and packed into one fixed-width buffer. Keyed tables are written in key order
 * and get a `.PX` primary index. Deletions are applied after every record is written, by their
 * written positions.
 */
#include "paradox_writer.h"

extern "C" {
#include <paradox.h>
}

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace fern::tools {

namespace {

// Closes and frees the pxlib document on every exit, including when `fail` throws partway through
// writing.
struct Doc {
    pxdoc_t* doc = PX_new();
    ~Doc()
    {
        PX_close(doc);
        PX_delete(doc);
    }
};

/// `text` from UTF-8 into the code page (pxlib's own recoding copies bytes past the text).
std::string encoded(const std::string& text, int codePage)
{
    // The iconv target is "CP" plus the number, e.g. "CP1252" for the default.
    const iconv_t cd = ::iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no code page " + std::to_string(codePage));
    // In a single-byte code page a character never takes more bytes than its UTF-8 form, so a
    // buffer the size of the input is enough.
    std::string out(text.size(), '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = ::iconv(cd, &in, &inLeft, &to, &outLeft);
    ::iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("not in code page " + std::to_string(codePage) + ": " + text);
    // Trims the unused tail: "é" takes two UTF-8 bytes in and one byte out.
    out.resize(out.size() - outLeft);
    return out;
}

std::string withExtension(const std::string& path, const char* extension)
{
    // "OUT.db" becomes "OUT.PX", and a path without a dot just gets the extension appended.
    const std::size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + extension;
}

} // namespace

std::vector<ParadoxTable::Field> ParadoxTable::gameFields()
{
    return {{"Gamemedium", 5}, {"Gamename", 50}, {"Mediumname", 50}, {"Romtype", 15}, {"Memory", 4}, {"Videomemory", 4},
            {"MSXtype", 5},    {"SCC", 3},       {"FMPAC", 20},      {"Imagename", 20}, {"Track", 3}};
}

void writeParadoxTable(const std::string& path, const ParadoxTable& table)
{
    const auto fail = [&](const char* what) { throw std::runtime_error(path + ": " + what); };
    // pxlib keeps the field array and frees the names itself: both come from its allocator.
    auto* owned = static_cast<pxfield_t*>(std::malloc(sizeof(pxfield_t) * table.fields.size()));
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        owned[i].px_fname = strdup(table.fields[i].name.c_str());
        // Every field is written as alpha text with no decimal count.
        owned[i].px_ftype = pxfAlpha;
        owned[i].px_flen = table.fields[i].width;
        owned[i].px_fdc = 0;
    }
    Doc doc;
    // Removing any old file makes creation start afresh; when there is nothing to remove, the
    // failure is ignored.
    std::remove(path.c_str());
    if (PX_create_file(doc.doc, owned, static_cast<int>(table.fields.size()), path.c_str(),
                       table.keyed ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) != 0)
        fail("cannot create");
    if (PX_set_value(doc.doc, "codepage", static_cast<float>(table.codePage)) != 0 ||
        PX_set_value(doc.doc, "numprimkeys", table.keyed ? 1.0F : 0.0F) != 0)
        fail("cannot set the code page or the key");
    // A keyed table keeps its records in key order.
    std::vector<std::vector<std::string>> records = table.records;
    // `order` lists record indices in write order. It is the input order, or for a keyed table a
    // stable sort on the first field, so equal keys keep their input order.
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (table.keyed)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return records[a][0] < records[b][0]; });
    // pxlib sizes the record from the field widths. The buffer is zeroed before each record so
    // bytes past a shorter text stay zero.
    std::vector<char> data(static_cast<std::size_t>(PX_get_recordsize(doc.doc)));
    std::vector<int> position(records.size());
    for (std::size_t n = 0; n < order.size(); ++n) {
        std::fill(data.begin(), data.end(), 0);
        int offset = 0;
        for (std::size_t i = 0; i < table.fields.size(); ++i) {
            // A record with fewer values than fields gets empty texts for the missing trailing
            // ones.
            const std::string value =
                encoded(i < records[order[n]].size() ? records[order[n]][i] : std::string(), table.codePage);
            std::vector<char> text(value.begin(), value.end());
            text.push_back('\0');
            // An empty value is skipped and its field stays all zero.
            if (!value.empty())
                PX_put_data_alpha(doc.doc, data.data() + offset, table.fields[i].width, text.data());
            // Fields are packed back to back in field order, each taking its full width.
            offset += table.fields[i].width;
        }
        if (PX_put_record(doc.doc, data.data()) < 0)
            fail("cannot write a record");
        // Maps an input index to its written record number. With keys "B" then "A", input record 0
        // is written at position 1.
        position[order[n]] = static_cast<int>(n);
    }
    // Later records move up as one is deleted: the highest first.
    std::vector<int> deleted;
    // Callers give deletions by input index, so each is translated to its written position first.
    for (const int record : table.deleted)
        deleted.push_back(position.at(static_cast<std::size_t>(record)));
    // Deleting from the highest position down keeps lower positions valid: with 2 and 5, record 5
    // goes before 2.
    std::sort(deleted.rbegin(), deleted.rend());
    for (const int recno : deleted)
        if (PX_delete_record(doc.doc, recno) < 0)
            fail("cannot delete a record");
    if (table.keyed) {
        Doc index;
        // The index file is created with no fields of its own and then filled from the data file's
        // primary key.
        if (PX_create_file(index.doc, nullptr, 0, withExtension(path, ".PX").c_str(), pxfFileTypPrimIndex) != 0 ||
            PX_write_primary_index(doc.doc, index.doc) < 0)
            fail("cannot write the primary index");
    }
}

std::vector<std::vector<std::string>> sampleGames(int count)
{
    static const char* const Machines[] = {"MSX1", "MSX2", "MSX2+"};
    static const char* const Mappers[] = {"Konami 8kB", "Konami 16kB", "ASCII 8kB", "ASCII 16kB"};
    std::vector<std::vector<std::string>> games;
    for (int i = 1; i <= count; ++i) {
        char key[32];
        // Zero-padded to four digits, so key order matches game order up to 9999.
        std::snprintf(key, sizeof key, "GAME%04d.ROM", i);
        // Fields vary by `i` modulo small numbers, e.g. the mapper cycles every 4 games and the
        // track runs 1..72 (game 72 gets 1).
        games.push_back({"Rom", "Game " + std::to_string(i), key, Mappers[i % 4], i % 2 ? "128" : "512",
                         i % 3 ? "128" : "256", Machines[i % 3], i % 2 ? "Yes" : "No", "FM-PAC OFF", "",
                         std::to_string(i % 72 + 1)});
    }
    return games;
}

} // namespace fern::tools

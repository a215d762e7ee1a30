#pragma once

// Real archives for the library's tests and benchmarks, written by libarchive: zips stored or
// deflated, gzip files. An entry that cannot be written throws.

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fern::library::test {

struct Entry {
    std::string name;
    std::string data;
};

// A real archive written by libarchive: a zip whose entries are stored or deflated, or a gzip file.
inline std::string written(const char* format, const char* options, const std::vector<Entry>& entries,
                           bool gzip = false)
{
    std::unique_ptr<struct archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
    archive_write_set_format_by_name(a.get(), format);
    if (gzip)
        archive_write_add_filter_gzip(a.get());
    if (options)
        archive_write_set_options(a.get(), options);
    std::string buffer(1 << 20, '\0');
    std::size_t used = 0;
    archive_write_open_memory(a.get(), buffer.data(), buffer.size(), &used);
    for (const auto& e : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(e.data.size()));
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK)
            throw std::runtime_error(archive_error_string(a.get()));
        archive_write_data(a.get(), e.data.data(), e.data.size());
    }
    archive_write_close(a.get());
    buffer.resize(used);
    return buffer;
}

inline std::string zip(const std::vector<Entry>& entries, bool deflate = true)
{
    return written("zip", deflate ? "zip:compression=deflate" : "zip:compression=store", entries);
}

/// `data` gzipped, as a ".rom.gz" holds it.
inline std::string gzipped(const std::string& data)
{
    return written("raw", nullptr, {{"data", data}}, true);
}

} // namespace fern::library::test

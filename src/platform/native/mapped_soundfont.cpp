/*
 * FluidSynth's soundfont file callbacks over a read-only private memory map: open maps the whole
 * file and hands back a heap Mapping, read and seek move its cursor, tell reports it, close unmaps
 * and frees it.
 */
#include "platform/native/mapped_soundfont.h"

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fern {

namespace {

// The handle passed back to each callback; `at` stays within 0..size.
struct Mapping {
    const char* bytes;
    fluid_long_long_t size;
    fluid_long_long_t at = 0;
};

Mapping& mapping(void* handle)
{
    return *static_cast<Mapping*>(handle);
}

} // namespace

void* MappedSoundfont::open(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    void* bytes = MAP_FAILED;
    // An empty file cannot be mapped, and is no soundfont either.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        bytes = ::mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // The map stays valid after its descriptor closes; failed stat, non-regular or empty files and
    // failed mmap all arrive here as MAP_FAILED.
    if (bytes == MAP_FAILED)
        return nullptr;
    return new Mapping{static_cast<const char*>(bytes), status.st_size};
}

int MappedSoundfont::read(void* buffer, fluid_long_long_t count, void* handle)
{
    Mapping& file = mapping(handle);
    // Compared against the bytes left so nothing overflows: size 100, at 98, count 4 fails and the
    // cursor stays.
    if (count < 0 || count > file.size - file.at)
        return FLUID_FAILED;
    std::memcpy(buffer, file.bytes + file.at, static_cast<size_t>(count));
    file.at += count;
    return FLUID_OK;
}

int MappedSoundfont::seek(void* handle, fluid_long_long_t offset, int origin)
{
    Mapping& file = mapping(handle);
    fluid_long_long_t base = 0;
    if (origin == SEEK_CUR)
        base = file.at;
    else if (origin == SEEK_END)
        base = file.size;
    else if (origin != SEEK_SET)
        return FLUID_FAILED;
    // The target must lie in 0..size: size 100, SEEK_END, offset -10 gives 90; offset 1 fails.
    if (offset < -base || offset > file.size - base)
        return FLUID_FAILED;
    file.at = base + offset;
    return FLUID_OK;
}

fluid_long_long_t MappedSoundfont::tell(void* handle)
{
    return mapping(handle).at;
}

int MappedSoundfont::close(void* handle)
{
    Mapping* file = &mapping(handle);
    ::munmap(const_cast<char*>(file->bytes), static_cast<size_t>(file->size));
    delete file;
    return FLUID_OK;
}

} // namespace fern

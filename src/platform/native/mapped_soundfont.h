#pragma once

#include <fluidsynth.h>

namespace fern {

/// File callbacks for FluidSynth's soundfont loader that read a memory map of the file instead of
/// a stdio stream. The loader reads the soundfont's preset tables a field of two or four bytes at
/// a time, and at start-up a song waits for it: through stdio each field cost a locked fread().
/// A read past the end of the file fails, as fread() would, so a cut-off soundfont fails to load.
struct MappedSoundfont {
    static void* open(const char* path);
    static int read(void* buffer, fluid_long_long_t count, void* handle);
    static int seek(void* handle, fluid_long_long_t offset, int origin);
    static fluid_long_long_t tell(void* handle);
    static int close(void* handle);
};

} // namespace fern

#include "platform/native/fluid_api.h"

#include <dlfcn.h>

namespace fern {

const FluidApi* FluidApi::load()
{
    static const FluidApi* const loaded = []() -> const FluidApi* {
        // The library is kept for the life of the program: the player's threads may use it to the end.
        // Lazy: the functions of its many libraries that the player never calls are never bound.
        void* library = ::dlopen("libfluidsynth.so.3", RTLD_LAZY | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static FluidApi api;
        bool complete = true;
#define FERN_FLUID_RESOLVE(name)                                                                   \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name));                     \
    complete = complete && api.name;
        FERN_FLUID_FUNCTIONS(FERN_FLUID_RESOLVE)
#undef FERN_FLUID_RESOLVE
        return complete ? &api : nullptr;
    }();
    return loaded;
}

} // namespace fern

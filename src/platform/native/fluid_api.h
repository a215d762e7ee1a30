#pragma once

#include <fluidsynth.h>

namespace fern {

// Every FluidSynth function the player calls.
#define FERN_FLUID_FUNCTIONS(X)                                                                    \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_setnum)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_set_log_function)                                                                      \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(new_fluid_defsfloader)                                                                       \
    X(fluid_sfloader_set_callbacks)                                                                \
    X(fluid_synth_add_sfloader)                                                                    \
    X(fluid_synth_all_sounds_off)                                                                  \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add_mem)                                                                        \
    X(fluid_player_play)                                                                           \
    X(fluid_player_stop)                                                                           \
    X(fluid_player_get_status)                                                                     \
    X(fluid_player_get_current_tick)                                                               \
    X(fluid_player_get_total_ticks)                                                                \
    X(new_fluid_audio_driver)                                                                      \
    X(delete_fluid_audio_driver)

/// FluidSynth's functions, taken from the library at run time. The library and the forty-odd
/// libraries it needs (codecs, sound servers, SDL, GLib) then load on the player's loading thread
/// instead of before the program's first line, where every start would pay for them.
struct FluidApi {
#define FERN_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    FERN_FLUID_FUNCTIONS(FERN_FLUID_MEMBER)
#undef FERN_FLUID_MEMBER

    /// The library's functions, loaded once (any thread may ask); nullptr when the library or one
    /// of its functions is missing.
    static const FluidApi* load();
};

} // namespace fern

#pragma once

// The emulator's switches as the option line names them, what follows each and their order: the
// one list the launcher writes from and the bridge reads with. Header only.

#include <array>
#include <cstdint>
#include <string_view>

namespace fern::switches {

/// What follows a switch in the option line.
enum class Kind {
    Flag,  ///< nothing: "-msx1"
    Value, ///< one word: "-rom 0,0"
    Path,  ///< a path, which may hold blanks: "-diska …"
};

/// One switch: its name, what follows it, and its place in the launcher's order.
struct Switch {
    std::string_view name;
    Kind kind;
    /// The launcher writes switches in rising order; the three machine flags share one place. A
    /// reader takes a switch-like word out of that order for part of a path, never for a switch.
    int order;
};

inline constexpr std::string_view DiskA = "-diska";
inline constexpr std::string_view DiskB = "-diskb";
inline constexpr std::string_view Tape = "-tape";
inline constexpr std::string_view Msx1 = "-msx1";
inline constexpr std::string_view Msx2 = "-msx2";
inline constexpr std::string_view Msx2Plus = "-msx2+";
inline constexpr std::string_view Rom = "-rom";
inline constexpr std::string_view CpuSpeed = "-cpuspeed";
inline constexpr std::string_view SoundQuality = "-sq";
inline constexpr std::string_view Volume = "-volume";
inline constexpr std::string_view Video = "-video";
inline constexpr std::string_view FmPac = "-fmpac";
inline constexpr std::string_view Scc = "-scc";
inline constexpr std::string_view Frequency = "-ifreq";
inline constexpr std::string_view Ram = "-ram";
inline constexpr std::string_view Vram = "-vram";
inline constexpr std::string_view Sprite = "-sprite";
inline constexpr std::string_view Adjust = "-adjust";
inline constexpr std::string_view Chipset = "-chipset";
inline constexpr std::string_view ModeSwitch = "-modeswitch";
inline constexpr std::string_view Sync = "-sync";
inline constexpr std::string_view Sound = "-sound";
inline constexpr std::string_view Verbose = "-verbose";

/// Every switch the emulator knows, in the launcher's order: the drives, the option table's
/// switches in its row order, the tape. "-msx2" is never written (MSX2 is the default machine)
/// but is read.
inline constexpr std::array<Switch, 23> All{{
    {DiskA, Kind::Path, 0},         {DiskB, Kind::Path, 1},       {Msx1, Kind::Flag, 2},
    {Msx2, Kind::Flag, 2},          {Msx2Plus, Kind::Flag, 2},    {Rom, Kind::Value, 3},
    {CpuSpeed, Kind::Value, 4},     {SoundQuality, Kind::Value, 5}, {Volume, Kind::Value, 6},
    {Video, Kind::Value, 7},        {FmPac, Kind::Value, 8},      {Scc, Kind::Value, 9},
    {Frequency, Kind::Value, 10},   {Ram, Kind::Value, 11},       {Vram, Kind::Value, 12},
    {Sprite, Kind::Value, 13},      {Adjust, Kind::Value, 14},    {Chipset, Kind::Value, 15},
    {ModeSwitch, Kind::Value, 16},  {Sync, Kind::Value, 17},      {Sound, Kind::Value, 18},
    {Tape, Kind::Path, 19},         {Verbose, Kind::Value, 20},
}};

/// The switch named `word`, or nothing when it is no switch of the emulator.
constexpr const Switch* find(std::string_view word)
{
    for (const Switch& s : All)
        if (s.name == word)
            return &s;
    return nullptr;
}

/// A cartridge of at most this many bytes needs no mapper: openMSX knows its layout itself, and a
/// mapper type named for it would break it.
inline constexpr std::uintmax_t LargestPlainRom = 32 * 1024;

} // namespace fern::switches

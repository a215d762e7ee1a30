#pragma once

// The emulator's switches as the option line names them, and what follows each: the one list the
// launcher writes from and the bridge reads with. Header only: the bridge includes it too.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fern::switches {

/// What follows a switch in the option line.
enum class Kind {
    Flag,  ///< nothing: "-msx1"
    Value, ///< one word: "-rom 0,0"
    Path,  ///< a path, which may hold blanks: "-diska …"
};

struct Switch {
    std::string_view name;
    Kind kind;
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

/// Every switch the emulator knows. "-msx2" is never written (MSX2 is the default machine) but
/// is read.
inline constexpr std::array<Switch, 23> All{{
    {DiskA, Kind::Path},     {DiskB, Kind::Path},       {Tape, Kind::Path},       {Msx1, Kind::Flag},
    {Msx2, Kind::Flag},      {Msx2Plus, Kind::Flag},    {Rom, Kind::Value},       {CpuSpeed, Kind::Value},
    {SoundQuality, Kind::Value}, {Volume, Kind::Value}, {Video, Kind::Value},     {FmPac, Kind::Value},
    {Scc, Kind::Value},      {Frequency, Kind::Value},  {Ram, Kind::Value},       {Vram, Kind::Value},
    {Sprite, Kind::Value},   {Adjust, Kind::Value},     {Chipset, Kind::Value},   {ModeSwitch, Kind::Value},
    {Sync, Kind::Value},     {Sound, Kind::Value},      {Verbose, Kind::Value},
}};

/// The kind of `word` when it is a switch of the emulator, else nothing.
inline std::optional<Kind> kindOf(std::string_view word)
{
    const auto found = std::find_if(All.begin(), All.end(), [word](const Switch& s) { return s.name == word; });
    return found == All.end() ? std::nullopt : std::optional<Kind>(found->kind);
}

/// A cartridge of at most this many bytes needs no mapper: openMSX knows its layout itself, and a
/// mapper type named for it would break it.
inline constexpr std::uintmax_t LargestPlainRom = 32 * 1024;

} // namespace fern::switches

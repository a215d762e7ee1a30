#include "disk_image.h"

#include <cstring>

namespace fern::tools {

namespace {
constexpr int BytesPerSector = 512;
constexpr int TotalSectors = 1440;
constexpr int SectorsPerCluster = 2;
constexpr int ReservedSectors = 1;
constexpr int Fats = 2;
constexpr int SectorsPerFat = 3;
constexpr int RootEntries = 112;
constexpr int SectorsPerTrack = 9;
constexpr int Sides = 2;
constexpr std::uint8_t Media = 0xF9;

void put16(std::vector<std::uint8_t>& out, std::size_t at, int value)
{
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}
} // namespace

std::vector<std::uint8_t> blankMsxDosDisk()
{
    std::vector<std::uint8_t> disk(static_cast<std::size_t>(TotalSectors) * BytesPerSector, 0);

    // Boot sector: a jump that MSX disk ROMs accept, the volume's maker and the parameter block.
    disk[0] = 0xEB;
    disk[1] = 0xFE;
    disk[2] = 0x90;
    std::memcpy(&disk[3], "FERN-DSK", 8);
    put16(disk, 11, BytesPerSector);
    disk[13] = SectorsPerCluster;
    put16(disk, 14, ReservedSectors);
    disk[16] = Fats;
    put16(disk, 17, RootEntries);
    put16(disk, 19, TotalSectors);
    disk[21] = Media;
    put16(disk, 22, SectorsPerFat);
    put16(disk, 24, SectorsPerTrack);
    put16(disk, 26, Sides);
    put16(disk, 28, 0); // hidden sectors
    // The boot program returns at once: the disk holds no system.
    disk[30] = 0xC9;

    // Each FAT starts with the media byte and two reserved cluster entries; all clusters are free.
    for (int fat = 0; fat < Fats; ++fat) {
        const std::size_t at = static_cast<std::size_t>(ReservedSectors + fat * SectorsPerFat) * BytesPerSector;
        disk[at] = Media;
        disk[at + 1] = 0xFF;
        disk[at + 2] = 0xFF;
    }
    return disk;
}

} // namespace fern::tools

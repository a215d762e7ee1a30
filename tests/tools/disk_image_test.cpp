/*
 * Checks that the blank disk image has the boot parameter block, the FAT heads and the empty root
 * directory of a 720 KB FAT12 MSX-DOS disk.
 */
#include "disk_image.h"

#include <gtest/gtest.h>

namespace fern::tools {
namespace {

int word(const std::vector<std::uint8_t>& d, std::size_t at)
{
    return d[at] | (d[at + 1] << 8);
}

TEST(BlankDisk, IsA720KilobyteMsxDosImage)
{
    const auto disk = blankMsxDosDisk();
    ASSERT_EQ(disk.size(), 737280u);
    EXPECT_EQ(disk[0], 0xEB);
    EXPECT_EQ(word(disk, 11), 512);
    EXPECT_EQ(disk[13], 2);
    EXPECT_EQ(word(disk, 14), 1);
    EXPECT_EQ(disk[16], 2);
    EXPECT_EQ(word(disk, 17), 112);
    EXPECT_EQ(word(disk, 19), 1440);
    EXPECT_EQ(disk[21], 0xF9);
    EXPECT_EQ(word(disk, 22), 3);
    EXPECT_EQ(word(disk, 24), 9);
    EXPECT_EQ(word(disk, 26), 2);
    // The first FAT starts after the one reserved sector, at byte 512, and the second starts three
    // sectors later, at byte 2048.
    for (std::size_t fat : {512u, 512u + 3 * 512u}) {
        EXPECT_EQ(disk[fat], 0xF9);
        EXPECT_EQ(disk[fat + 1], 0xFF);
        EXPECT_EQ(disk[fat + 2], 0xFF);
        EXPECT_EQ(disk[fat + 3], 0x00) << "every cluster is free";
    }
    // The root directory follows the two FATs and is empty.
    const std::size_t root = (1 + 2 * 3) * 512;
    // The root directory holds 112 entries of 32 bytes, which is 3584 bytes or seven sectors,
    // starting at byte 3584.
    for (std::size_t i = root; i < root + 112 * 32; ++i)
        ASSERT_EQ(disk[i], 0) << i;
}

} // namespace
} // namespace fern::tools

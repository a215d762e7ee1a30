// The Brain's lookup on its own, without a main window around it.

#include "brain_slice.h"

#include <gtest/gtest.h>

namespace fern::test {
namespace {

TEST(BrainAlone, StoredTextsOutsideTheListsLeaveTheirListAlone)
{
    BrainSlice slice;
    // Memory "999" is no item; "Konami 8kB" is the item "Konami 8kB " without its trailing blank.
    slice.start({{"Rom", "Knightmare", "KNIGHT.ROM", "Konami 8kB", "999", "256", "MSX2+", "Yes", "FM-PAC OFF", "", ""}});
    slice.options.Sram.setItemIndex(1);
    slice.lookUp("KNIGHT.ROM", {true});
    EXPECT_EQ(slice.dialogs.shown.front().text, "Use know gamesettings?");
    EXPECT_EQ(slice.options.Sram.itemIndex(), 1);
    EXPECT_EQ(slice.options.slota.itemIndex(), 0);
    EXPECT_EQ(slice.options.computer.itemIndex(), 2);
    EXPECT_EQ(slice.box.databaseline.caption(), "Knightmare");
}

} // namespace
} // namespace fern::test

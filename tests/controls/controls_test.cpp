/*
 * Checks the control classes' change rules without any window on screen. Items set by the program
 * run no handler, while a player's choice runs one only when the selection really changes.
 * Positions are clamped to the track bar's range, and a hidden or disabled button ignores clicks.
 * Listeners are told only of real changes, and only while their subscription object lives. A
 * window already shown counts a request to come to the front.
 */
#include "controls/controls.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(Combo, ProgramSelectionRunsNoHandlerAndPlayerSelectionDoes)
{
    Combo combo("c", {"a", "b"});
    int runs = 0;
    combo.onChange = [&] { ++runs; };
    // Picking by the program, not the player, so onChange stays silent even though the index
    // changes from -1 to 1.
    combo.setItemIndex(1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(combo.text(), "b");
    combo.choose(0);
    EXPECT_EQ(runs, 1);
    combo.choose(0);
    EXPECT_EQ(runs, 1) << "the same item again is no change";
    // Index 7 is past the two items: the player's choice is ignored and the selection stays at 0,
    // while setItemIndex(7) below clears it to -1 with empty text.
    combo.choose(7);
    EXPECT_EQ(combo.itemIndex(), 0);
    combo.setItemIndex(7);
    EXPECT_EQ(combo.itemIndex(), -1);
    EXPECT_EQ(combo.text(), "");
}

TEST(Combo, EditableComboTakesTypedTextAndFindsItsItem)
{
    Combo combo("c", {"Rom", "Disk"}, true);
    combo.setText("Disk");
    EXPECT_EQ(combo.itemIndex(), 1);
    combo.setText("Tape");
    EXPECT_EQ(combo.itemIndex(), -1);
    EXPECT_EQ(combo.text(), "Tape");
}

TEST(TrackBar, RunsItsHandlerWhenTheClampedPositionChanges)
{
    TrackBar bar("t", 1, 5, 5);
    std::vector<int> seen;
    bar.onChange = [&] { seen.push_back(bar.position()); };
    // Range 1..5 starting at 5: 5 and 9 (clamped to 5) change nothing, 0 clamps to 1 and 3 stays
    // 3, so only two handler calls see 1 and 3.
    bar.setPosition(5);
    bar.setPosition(9);
    bar.setPosition(0);
    bar.setPosition(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    bar.setMax(0);
    EXPECT_EQ(bar.max(), 5) << "a maximum below the minimum is ignored";
    // The position 3 left above exceeds the new maximum and is pulled down to 2.
    bar.setMax(2);
    EXPECT_EQ(bar.position(), 2);
}

TEST(Button, HiddenOrDisabledButtonsDoNotReact)
{
    Button button("b", "x");
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.click();
    button.setEnabled(false);
    button.click();
    button.setEnabled(true);
    button.setVisible(false);
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST(Notifier, ListenersFollowChangesUntilTheirSubscriptionEnds)
{
    Label label("l", "a");
    int calls = 0;
    {
        auto subscription = label.observe([&] { ++calls; });
        label.setCaption("b");
        // Setting the same caption again is no change and tells no one.
        label.setCaption("b");
        EXPECT_EQ(calls, 1);
    }
    label.setCaption("c");
    EXPECT_EQ(calls, 1);
}

TEST(Notifier, AListenerMayEndItsOwnSubscriptionWhileBeingTold)
{
    Label label("l", "a");
    Notifier::Subscription subscription;
    int calls = 0;
    subscription = label.observe([&] {
        ++calls;
        // Ending the subscription from inside its own callback must not break the notification in
        // progress, and the second caption change reaches no one.
        subscription = {};
    });
    label.setCaption("b");
    label.setCaption("c");
    EXPECT_EQ(calls, 1);
}

TEST(Window, ShowingAShownWindowBringsItToTheFront)
{
    Window window("w", "caption");
    EXPECT_FALSE(window.visible());
    window.show();
    EXPECT_EQ(window.frontRequests(), 0);
    // The first show only makes the window visible; only a show while already visible counts as a
    // front request.
    window.show();
    EXPECT_EQ(window.frontRequests(), 1);
    window.close();
    EXPECT_FALSE(window.visible());
}

} // namespace
} // namespace fern

/*
 * Moves a simulated mouse over a button that paints one of four strip frames, and reads back from
 * the painted pixels which frame it chose. The mouse steps in a test build on one another, so
 * their order matters.
 */
#include "ControlTestSupport.h"

#include "gui/controls/Orvane4StateButton.h"

#include <gtest/gtest.h>

namespace
{
    struct Orvane4StateButtonTest : ControlTest::ButtonFixture<Orvane4StateButton, 40, 30, 4>
    {
        // The button sits in a parent so that it can also be disabled from above, through the
        // component that holds it.
        Orvane4StateButtonTest()
        {
            parent.setBounds (0, 0, 100, 100);
            parent.addAndMakeVisible (button);
        }

        juce::Component parent;
    };
}

// Off shows frame 0, or 1 under the pointer; on shows 3, or 2 under the pointer.
TEST_F (Orvane4StateButtonTest, LatchingFramesFollowStateAndHover)
{
    ControlTest::Mouse mouse (button);
    EXPECT_EQ (strip.frameShown (button), 0);

    mouse.enter (inside);
    EXPECT_EQ (strip.frameShown (button), 1);

    mouse.click (inside);   // the pointer is reported gone after release: nothing real is under it
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (strip.frameShown (button), 3);

    mouse.enter (inside);
    EXPECT_EQ (strip.frameShown (button), 2);
}

TEST_F (Orvane4StateButtonTest, MomentaryFramesFollowHoverAndPress)
{
    button.setClickingTogglesState (false);
    ControlTest::Mouse mouse (button);

    mouse.enter (inside);
    EXPECT_EQ (strip.frameShown (button), 1);
    // With toggling off, frame 2 stands for the press itself; release drops to 0, not 1, because
    // the pointer counts as gone.
    mouse.down (inside);
    EXPECT_EQ (strip.frameShown (button), 2);
    mouse.up (inside);
    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_FALSE (button.getToggleState());
}

TEST_F (Orvane4StateButtonTest, DrawnAtFortyPercentWhileItOrAParentIsDisabled)
{
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (ControlTest::NumberedStrip::snapshotPixel (button).getAlpha(), 255);

    button.setEnabled (false);
    // 40 percent of 255 is 102, and the tolerance of 2 allows for rounding in the blend.
    EXPECT_NEAR (ControlTest::NumberedStrip::snapshotPixel (button).getAlpha(), 102, 2);
    EXPECT_EQ (strip.frameShown (button), 3);

    button.setEnabled (true);
    parent.setEnabled (false);
    EXPECT_NEAR (ControlTest::NumberedStrip::snapshotPixel (button).getAlpha(), 102, 2);
}

TEST_F (Orvane4StateButtonTest, FrameSizeQueriesFollowTheCurrentStrip)
{
    EXPECT_EQ (button.getFrameWidth(), 40);
    EXPECT_EQ (button.getFrameHeight(), 30);

    // An empty image must bring the sizes back to 0, not leave the old 40 x 30.
    button.setImage ({});
    EXPECT_EQ (button.getFrameWidth(), 0);
    EXPECT_EQ (button.getFrameHeight(), 0);
    EXPECT_TRUE (ControlTest::drawsNothing (button));
}

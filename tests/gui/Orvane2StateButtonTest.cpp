/*
 * Checks a two-frame button whose picture follows its toggle state when clicks latch, and the
 * press when they do not. The tests send mouse events to the button, then read the visible frame
 * back from the red channel of a snapshot. Latching is on without the fixture asking for it.
 */
#include "ControlTestSupport.h"

#include "gui/controls/Orvane2StateButton.h"

#include <gtest/gtest.h>

using Orvane2StateButtonTest = ControlTest::ButtonFixture<Orvane2StateButton, 54, 22, 2>;

TEST_F (Orvane2StateButtonTest, EachClickLatchesTheOtherFrame)
{
    ControlTest::Mouse mouse (button);
    EXPECT_EQ (strip.frameShown (button), 0);

    mouse.down (inside);
    EXPECT_EQ (strip.frameShown (button), 0) << "the lamp follows the state, not the press";
    mouse.up (inside);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (strip.frameShown (button), 1);
    EXPECT_EQ (listener.clicks, 1);

    mouse.click (inside);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_EQ (listener.clicks, 2);
}

TEST_F (Orvane2StateButtonTest, WithoutLatchingShowsTheSecondFrameOnlyWhileHeld)
{
    // With latching off the toggle state stays false, so the press is what selects frame 1.
    button.setClickingTogglesState (false);
    ControlTest::Mouse mouse (button);

    mouse.down (inside);
    EXPECT_EQ (strip.frameShown (button), 1);
    mouse.up (inside);
    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (listener.clicks, 1);
}

TEST_F (Orvane2StateButtonTest, StateSetWithoutNotificationChangesOnlyTheFrame)
{
    // The host can set the state this way: the picture changes but listeners hear nothing.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (strip.frameShown (button), 1);

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_EQ (listener.clicks, 0);
}

TEST_F (Orvane2StateButtonTest, FrameIsScaledIntoTheButton)
{
    button.setToggleState (true, juce::dontSendNotification);
    button.setBounds (0, 0, 108, 44);

    // The button is twice the 54 x 22 frame size, so its bottom right pixel is covered only if the
    // frame is stretched to fill it.
    EXPECT_EQ (strip.frameShown (button, juce::Point<int> { 107, 43 }), 1);
}

TEST_F (Orvane2StateButtonTest, WithoutAnImageDrawsNothingButStillLatches)
{
    button.setImage ({});
    ControlTest::Mouse (button).click (inside);

    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (listener.clicks, 1);
    EXPECT_TRUE (ControlTest::drawsNothing (button));
}

/*
 * Checks a four-frame button whose frame combines two bits: twice the toggle state, plus one while
 * pressed. A full on and off cycle therefore takes two clicks and visits each frame once. Host
 * changes and the disabled look are checked on snapshots, without mouse events.
 */
#include "ControlTestSupport.h"

#include "gui/controls/Orvane4StateButton3PDT.h"

#include <gtest/gtest.h>

// The editor's button: lamp dark (released, pressed), lamp lit (released, pressed).
using Orvane4StateButton3PDTTest = ControlTest::ButtonFixture<Orvane4StateButton3PDT, 90, 99, 4>;

TEST_F (Orvane4StateButton3PDTTest, PressAndReleaseWalkThroughTheFourFrames)
{
    ControlTest::Mouse mouse (button);
    // The toggle state changes on release, so a press shows the pressed frame of the old state: 0,
    // 1, then 2 once latched, 3, and back to 0.
    const struct { bool press; int frame; bool on; } steps[] {
        { true, 1, false }, { false, 2, true }, { true, 3, true }, { false, 0, false },
    };

    EXPECT_EQ (strip.frameShown (button), 0);

    for (const auto& step : steps)
    {
        if (step.press)
            mouse.down (inside);
        else
            mouse.up (inside);

        EXPECT_EQ (strip.frameShown (button), step.frame) << (step.press ? "pressed" : "released");
        EXPECT_EQ (button.getToggleState(), step.on);
    }

    EXPECT_EQ (listener.clicks, 2);
}

TEST_F (Orvane4StateButton3PDTTest, HoverDoesNotChangeTheFrame)
{
    ControlTest::Mouse (button).enter (inside);
    EXPECT_EQ (strip.frameShown (button), 0);
}

TEST_F (Orvane4StateButton3PDTTest, StateFromTheHostLightsTheLampSilently)
{
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (strip.frameShown (button), 2);
    EXPECT_EQ (listener.clicks, 0);
}

TEST_F (Orvane4StateButton3PDTTest, DisabledShowsTheSameFrameAtFortyPercent)
{
    button.setToggleState (true, juce::dontSendNotification);
    button.setEnabled (false);

    const auto pixel = ControlTest::NumberedStrip::snapshotPixel (button);
    // 40 percent of 255 is 102. The red channel is read back without the alpha factored in, so the
    // frame number can still be recovered.
    EXPECT_NEAR (pixel.getAlpha(), 102, 2);
    EXPECT_EQ (strip.frameShown (button), 2);
}

TEST_F (Orvane4StateButton3PDTTest, WithoutLatchingStaysOnTheRestingFrame)
{
    button.setClickingTogglesState (false);
    ControlTest::Mouse mouse (button);

    mouse.down (inside);
    // Unlike the two-state button, this one does not show the press when latching is off, though
    // the click is still sent.
    EXPECT_EQ (strip.frameShown (button), 0);
    mouse.up (inside);
    EXPECT_EQ (strip.frameShown (button), 0);
    EXPECT_EQ (listener.clicks, 1);
}

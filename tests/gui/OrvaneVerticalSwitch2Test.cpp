/*
 * Exercises a vertical lever that is a slider with three positions, painted from a strip of three
 * frames. A click or drag height is turned into a value through the slider's track and the lever's
 * travel, then snapped to 0, 0.5 or 1, and that value picks the frame. The tests cover this path
 * in both directions, and also the lever without any picture.
 */
#include "ControlTestSupport.h"

#include "gui/controls/OrvaneVerticalSwitch2.h"

#include <gtest/gtest.h>

namespace
{
    using ControlTest::NumberedStrip;

    // The editor's type lever: 48 x 80, three frames, 45 pixels of travel, with the editor's look.
    struct OrvaneVerticalSwitch2Test : testing::Test
    {
        OrvaneVerticalSwitch2Test()
        {
            // The look and feel decides how far the track is inset from the ends, here 9 pixels,
            // so the click heights tested below hold only with this one.
            lever.setLookAndFeel (&lookAndFeel);
            lever.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            lever.setImage (strip.image);
            lever.travelPixels = 45.0;
            lever.setBounds (0, 0, 48, 80);
            lever.setVisible (true);
        }

        ~OrvaneVerticalSwitch2Test() override
        {
            // JUCE expects no component to refer to a look and feel that is being deleted, so the
            // link is cut first. The lever is also declared after it and is therefore destroyed
            // before it.
            lever.setLookAndFeel (nullptr);
        }

        juce::LookAndFeel_V3 lookAndFeel;
        NumberedStrip strip { 48, 80, 3 };
        OrvaneVerticalSwitch2 lever { "typeKnob_" };
    };
}

TEST_F (OrvaneVerticalSwitch2Test, HasThreePositionsOnceItHasItsStrip)
{
    OrvaneVerticalSwitch2 bare ("bare");
    EXPECT_EQ (bare.getInterval(), 0.0);

    EXPECT_EQ (lever.getMinimum(), 0.0);
    EXPECT_EQ (lever.getMaximum(), 1.0);
    // The fixture never calls setRange, so the interval of 0.5 comes from the lever's own set-up.
    EXPECT_EQ (lever.getInterval(), 0.5);
    EXPECT_EQ (lever.getSliderStyle(), juce::Slider::LinearVertical);
}

TEST_F (OrvaneVerticalSwitch2Test, ValueSelectsFrameInEitherOrder)
{
    // Reversing the frame order changes only the picture: value 0 then shows frame 2 and value 1
    // shows frame 0, while the middle stays at 1.
    const struct { double value; bool firstFrameAtMinimum; int frame; } cases[] {
        { 0.0, true, 0 }, { 0.5, true, 1 }, { 1.0, true, 2 },
        { 0.0, false, 2 }, { 0.5, false, 1 }, { 1.0, false, 0 },
    };

    for (const auto& c : cases)
    {
        lever.firstFrameAtMinimum = c.firstFrameAtMinimum;
        lever.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (strip.frameShown (lever), c.frame) << "value " << c.value << ", first frame at minimum " << c.firstFrameAtMinimum;
    }
}

TEST_F (OrvaneVerticalSwitch2Test, DrawsTheFrameUnscaledAtTheTopLeft)
{
    lever.setValue (1.0, juce::dontSendNotification);
    // The control is now twice the frame's size. Pixel (47, 79) is the last one of the 48 x 80
    // frame; the points right of it and below it must show no frame, which reads as -1.
    lever.setBounds (0, 0, 96, 160);

    EXPECT_EQ (strip.frameShown (lever, juce::Point<int> { 47, 79 }), 2);
    EXPECT_EQ (strip.frameShown (lever, juce::Point<int> { 50, 40 }), -1);
    EXPECT_EQ (strip.frameShown (lever, juce::Point<int> { 20, 90 }), -1);
}

TEST_F (OrvaneVerticalSwitch2Test, ClickHeightPicksThePosition)
{
    // value = (y - 9) / 34.875 on a track from 9 to 71, snapped to halves.
    const struct { float y; double value; } cases[] {
        { 10.0f, 0.0 }, { 17.0f, 0.0 }, { 18.0f, 0.5 }, { 25.0f, 0.5 },
        { 35.0f, 0.5 }, { 36.0f, 1.0 }, { 60.0f, 1.0 }, { 79.0f, 1.0 }, { 0.0f, 0.0 },
    };

    for (const auto& c : cases)
    {
        // The lever starts at a position other than the expected one, so a click that did nothing
        // could not pass.
        lever.setValue (c.value == 1.0 ? 0.0 : 1.0, juce::dontSendNotification);
        ControlTest::Mouse (lever).click ({ 24.0f, c.y });
        EXPECT_EQ (lever.getValue(), c.value) << "click at y " << c.y;
    }
}

TEST_F (OrvaneVerticalSwitch2Test, ClickNotifiesOncePerChangeAndMovesTheLever)
{
    ControlTest::ValueChangeCounter listener;
    lever.addListener (&listener);
    lever.setValue (0.0, juce::dontSendNotification);

    ControlTest::Mouse (lever).click ({ 24.0f, 60.0f });
    EXPECT_EQ (listener.changes, 1);
    EXPECT_EQ (strip.frameShown (lever), 2);

    // This click lands on the position already held, so the listener must hear nothing more.
    ControlTest::Mouse (lever).click ({ 24.0f, 62.0f });
    EXPECT_EQ (listener.changes, 1);

    lever.removeListener (&listener);
}

TEST_F (OrvaneVerticalSwitch2Test, DragFollowsThePointerAndStaysInRange)
{
    ControlTest::Mouse mouse (lever);
    mouse.down ({ 24.0f, 10.0f });
    EXPECT_EQ (lever.getValue(), 0.0);

    mouse.drag ({ 24.0f, 27.0f });
    EXPECT_EQ (lever.getValue(), 0.5);

    // The pointer leaves the control at both ends while the button is held; the value stops at 1
    // and 0 and follows again when it returns.
    mouse.drag ({ 24.0f, 200.0f });
    EXPECT_EQ (lever.getValue(), 1.0);

    mouse.drag ({ 24.0f, -50.0f });
    EXPECT_EQ (lever.getValue(), 0.0);
    mouse.up ({ 24.0f, -50.0f });
}

TEST_F (OrvaneVerticalSwitch2Test, PositionMappingsAreInversesInBothOrientations)
{
    for (bool minimumAtTop : { true, false })
    {
        lever.minimumAtTop = minimumAtTop;

        // 0.25 is no lever position: the mapping itself is continuous, and snapping happens
        // elsewhere.
        for (double value : { 0.0, 0.25, 0.5, 1.0 })
        {
            const double proportion = lever.valueToProportionOfLength (value);
            EXPECT_NEAR (lever.proportionOfLengthToValue (proportion), value, 1.0e-12)
                << "value " << value << ", minimum at top " << minimumAtTop;
        }
    }

    // With the minimum at the top, the top of the track is 0 and a short travel reaches 1.
    lever.minimumAtTop = true;
    EXPECT_DOUBLE_EQ (lever.valueToProportionOfLength (0.0), 1.0);
    // The slider counts proportions from the bottom, so the top is 1. Moving down 45 of 80 pixels
    // leaves 1 - 0.5625 = 0.4375.
    EXPECT_DOUBLE_EQ (lever.valueToProportionOfLength (1.0), 1.0 - 45.0 / 80.0);
}

TEST_F (OrvaneVerticalSwitch2Test, WithoutAnImageDrawsNothingButStillSwitches)
{
    OrvaneVerticalSwitch2 bare ("bare");
    bare.setLookAndFeel (&lookAndFeel);
    bare.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    bare.setImage ({});
    // With an empty image the range and its step are set by hand, so the click at y 60 has
    // positions to snap to.
    bare.setRange (0.0, 1.0, 0.5);
    bare.travelPixels = 45.0;
    bare.setBounds (0, 0, 48, 80);
    bare.setVisible (true);

    ControlTest::Mouse (bare).click ({ 24.0f, 60.0f });

    EXPECT_EQ (bare.getValue(), 1.0);
    EXPECT_TRUE (ControlTest::drawsNothing (bare));
    bare.setLookAndFeel (nullptr);
}

/*
 * Sets values on a rotary knob and reads the painted frame back from a strip of 101 numbered
 * frames. The same fixture serves to test range, scaling, double-click and notification, and a
 * listener that counts changes separates silent updates from user actions.
 */
#include "ControlTestSupport.h"

#include "gui/controls/OrvaneKnob.h"

#include <gtest/gtest.h>

using OrvaneKnobTest = ControlTest::KnobFixture<OrvaneKnob, 101>;

TEST_F (OrvaneKnobTest, ValueSelectsFrameRoundedUp)
{
    const struct { double value; int frame; } cases[] {
        { 0.0, 0 }, { 0.001, 1 }, { 0.01, 1 }, { 0.0101, 2 }, { 0.5, 50 }, { 0.999, 100 }, { 1.0, 100 },
    };

    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (strip.frameShown (knob), c.frame) << "value " << c.value;
    }
}

TEST_F (OrvaneKnobTest, FrameIsScaledIntoTheWholeControl)
{
    knob.setValue (0.3, juce::dontSendNotification);
    knob.setBounds (0, 0, 146, 144);

    EXPECT_EQ (strip.frameShown (knob, juce::Point<int> { 1, 1 }), 30);
    EXPECT_EQ (strip.frameShown (knob, juce::Point<int> { 144, 142 }), 30);
}

TEST_F (OrvaneKnobTest, IsAContinuousRotaryControlFromZeroToOne)
{
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);

    knob.setValue (0.123456, juce::dontSendNotification);
    // Exact equality holds because no interval snaps the value.
    EXPECT_EQ (knob.getValue(), 0.123456);
}

TEST_F (OrvaneKnobTest, WithoutAnImageDrawsNothingButStillWorks)
{
    knob.setImage ({}, 101);
    knob.setValue (0.7, juce::dontSendNotification);
    EXPECT_TRUE (ControlTest::drawsNothing (knob));

    ControlTest::ValueChangeCounter listener;
    // The value 0.7 was set silently before, so the one counted change is the double-click.
    knob.addListener (&listener);
    knob.setDoubleClickReturnValue (true, 0.2);
    ControlTest::Mouse (knob).doubleClick ({ 36.0f, 36.0f });

    EXPECT_DOUBLE_EQ (knob.getValue(), 0.2);
    EXPECT_EQ (listener.changes, 1);
    knob.removeListener (&listener);
}

TEST_F (OrvaneKnobTest, SettingAValueWithoutNotificationTellsNoListener)
{
    ControlTest::ValueChangeCounter listener;
    knob.addListener (&listener);

    knob.setValue (0.8, juce::dontSendNotification);
    EXPECT_EQ (listener.changes, 0);
    EXPECT_EQ (strip.frameShown (knob), 80);

    knob.removeListener (&listener);
}

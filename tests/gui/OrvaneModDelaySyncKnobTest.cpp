/*
 * Steps a tempo-sync knob through its 19 positions and compares the frame and note text at each.
 * Both follow from the value's step number, so one table in step order serves as the reference.
 */
#include "ControlTestSupport.h"

#include "gui/controls/OrvaneModDelaySyncKnob.h"

#include <gtest/gtest.h>

namespace
{
    const char* const noteTexts[] {
        "8/1", "4/1", "2/1", "1/1", "1/2D", "1/2", "1/2T", "1/4D", "1/4", "1/4T",
        "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D", "1/32", "1/32T",
    };

    // This is 1 / 18.1 rounded to single precision, then held as a double; a plain double 1 / 18.1
    // would fail the exact comparison.
    constexpr double stepInterval = 0.05524861812591553;
}

using OrvaneModDelaySyncKnobTest = ControlTest::KnobFixture<OrvaneModDelaySyncKnob, 19>;

TEST_F (OrvaneModDelaySyncKnobTest, StepsByOneEighteenPointOnethInSinglePrecision)
{
    EXPECT_EQ (knob.getInterval(), stepInterval);
}

TEST_F (OrvaneModDelaySyncKnobTest, EachOfTheNineteenStepsShowsItsFrameAndNoteText)
{
    for (int k = 0; k < 19; ++k)
    {
        knob.setValue (k * stepInterval, juce::dontSendNotification);

        EXPECT_EQ (strip.frameShown (knob), k) << "step " << k;
        EXPECT_EQ (knob.getTextFromValue (knob.getValue()), juce::String (noteTexts[k])) << "step " << k;
    }
}

TEST_F (OrvaneModDelaySyncKnobTest, TopOfTheRangeSnapsToTheLastStep)
{
    // 1.0 lies 18.1 steps up, so it snaps down to step 18, about 0.9945; the knob never rests on
    // 1.0.
    knob.setValue (1.0, juce::dontSendNotification);

    EXPECT_DOUBLE_EQ (knob.getValue(), 18 * stepInterval);
    EXPECT_EQ (strip.frameShown (knob), 18);
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1/32T");
}

TEST_F (OrvaneModDelaySyncKnobTest, DoubleClickSnapsTheDefaultToOneBar)
{
    ControlTest::ValueChangeCounter listener;
    knob.addListener (&listener);
    knob.setValue (0.5, juce::dontSendNotification);
    // 1/6 is about 3.02 steps and snaps to step 3. The start at 0.5 snaps to step 9, so the
    // double-click is a real change.
    knob.setDoubleClickReturnValue (true, (double) (1.0f / 6.0f));

    ControlTest::Mouse (knob).doubleClick ({ 36.0f, 36.0f });

    EXPECT_DOUBLE_EQ (knob.getValue(), 3 * stepInterval);
    EXPECT_EQ (strip.frameShown (knob), 3);
    EXPECT_EQ (knob.getTextFromValue (knob.getValue()), "1/1");
    EXPECT_EQ (listener.changes, 1);
    knob.removeListener (&listener);
}

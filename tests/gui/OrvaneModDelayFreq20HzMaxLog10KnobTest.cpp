/*
 * Reads the text a rate knob gives for its values.
 */
#include "gui/controls/OrvaneModDelayFreq20HzMaxLog10Knob.h"

#include <gtest/gtest.h>

TEST (OrvaneModDelayFreq20HzMaxLog10KnobTest, ShowsTheRateInHertzWithTwoDecimalsAndAFloor)
{
    OrvaneModDelayFreq20HzMaxLog10Knob knob ("rateKnob_");

    // The texts fit (81^value - 1) / 4: at 0.75 that is (27 - 1) / 4 = 6.5. At 0.0001 it would
    // round to 0.00, so the floor shows instead.
    const struct { double value; const char* text; } cases[] {
        { 0.0,    "0.01 Hz" },    // 0 Hz on the law, shown at the LFO's floor
        { 0.0001, "0.01 Hz" },
        { 0.2,    "0.35 Hz" },
        { 0.5,    "2.00 Hz" },
        { 0.75,   "6.50 Hz" },
        { 1.0,    "20.00 Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (knob.getTextFromValue (c.value), juce::String (c.text)) << "value " << c.value;
}

#pragma once

#include "OrvaneKnob.h"

/** The free rate knob: shows the LFO rate in Hz on its exponential 0.01 ... 20 Hz law. */
class OrvaneModDelayFreq20HzMaxLog10Knob : public OrvaneKnob
{
public:
    explicit OrvaneModDelayFreq20HzMaxLog10Knob (const juce::String& name);

    /** Two decimals and " Hz", never below the LFO's lowest rate of 0.01 Hz. */
    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneModDelayFreq20HzMaxLog10Knob)
};

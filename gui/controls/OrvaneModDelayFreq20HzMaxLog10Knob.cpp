#include "OrvaneModDelayFreq20HzMaxLog10Knob.h"

#include "dsp/TempoSync.h"

#include <cmath>

OrvaneModDelayFreq20HzMaxLog10Knob::OrvaneModDelayFreq20HzMaxLog10Knob (const juce::String& name)
    : OrvaneKnob (name)
{
}

juce::String OrvaneModDelayFreq20HzMaxLog10Knob::getTextFromValue (double value)
{
    // The knob shows the rate the LFO really runs at, so it shares the LFO's law and floor.
    const double hz = juce::jmax (TempoSync::freeRateHz ((float) value), TempoSync::minimumRateHz);
    const double hundredths = std::floor (hz * 100.0 + 0.5);   // half-up, not the stream's rounding
    return juce::String (hundredths / 100.0, 2) + " Hz";
}

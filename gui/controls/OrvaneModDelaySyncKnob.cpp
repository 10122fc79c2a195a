/*
 * Restricts the knob to stepInterval steps and lets TempoSync turn each value into its note text.
 */
#include "OrvaneModDelaySyncKnob.h"

#include "dsp/TempoSync.h"

OrvaneModDelaySyncKnob::OrvaneModDelaySyncKnob (const juce::String& name)
    : OrvaneKnob (name)
{
    setRange (0.0, 1.0, stepInterval);
}

juce::String OrvaneModDelaySyncKnob::getTextFromValue (double value)
{
    return TempoSync::noteText (TempoSync::noteIndex ((float) value));
}

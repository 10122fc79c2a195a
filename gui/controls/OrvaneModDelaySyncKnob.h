#pragma once

#include "OrvaneKnob.h"

/** The tempo-synced rate knob: 19 steps, one per note value, each showing its note text. */
class OrvaneModDelaySyncKnob : public OrvaneKnob
{
public:
    /** 1/18.1 in single precision: 19 steps from 0 to just below 1, step k inside note row k. */
    static constexpr double stepInterval = (double) (float) (1.0 / 18.1);

    explicit OrvaneModDelaySyncKnob (const juce::String& name);

    juce::String getTextFromValue (double value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneModDelaySyncKnob)
};

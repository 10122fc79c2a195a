#pragma once

#include "OrvaneImageStrip.h"
#include "OrvaneSlider.h"

/** A rotary knob drawn from a film strip of its pointer positions. The framework slider does the
    rest: vertical drag, double-click value, wheel, snapping and listener calls; OrvaneSlider adds
    the keys and what a screen reader is told. */
class OrvaneKnob : public OrvaneSlider
{
public:
    explicit OrvaneKnob (const juce::String& name);

    /** Takes a strip of numFrames pointer positions, first frame at the minimum. */
    void setImage (const OrvaneArtwork::ScaledImage& strip, int numFrames);

    void paint (juce::Graphics& g) override;

private:
    OrvaneImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneKnob)
};

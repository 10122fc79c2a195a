#include "OrvaneKnob.h"

OrvaneKnob::OrvaneKnob (const juce::String& name)
    : OrvaneSlider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.0);
}

void OrvaneKnob::setImage (const OrvaneArtwork::ScaledImage& newStrip, int numFrames)
{
    strip.setImage (newStrip, numFrames);
    repaint();
}

void OrvaneKnob::paint (juce::Graphics& g)
{
    const double span = getMaximum() - getMinimum();

    if (strip.isEmpty() || span <= 0.0)
        return;

    // Linear in the value on purpose: the strip's frames are spaced evenly in value, not in skew.
    const double proportion = (getValue() - getMinimum()) / span;
    strip.drawFrame (g, OrvaneImageStrip::frameForProportion (proportion, strip.getNumFrames()), getLocalBounds());
}

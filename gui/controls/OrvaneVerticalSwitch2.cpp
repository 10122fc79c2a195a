#include "OrvaneVerticalSwitch2.h"

namespace
{
    constexpr int numPositions = 3;
}

OrvaneVerticalSwitch2::OrvaneVerticalSwitch2 (const juce::String& name)
    : OrvaneSlider (name)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setRange (0.0, 1.0, 0.0);
}

void OrvaneVerticalSwitch2::setImage (const OrvaneArtwork::ScaledImage& newStrip)
{
    if (newStrip.isValid())
        setRange (0.0, 1.0, 1.0 / (numPositions - 1));

    strip.setImage (newStrip, numPositions);
    repaint();
}

void OrvaneVerticalSwitch2::paint (juce::Graphics& g)
{
    const double span = getMaximum() - getMinimum();

    if (strip.isEmpty() || span <= 0.0)
        return;

    double proportion = (getValue() - getMinimum()) / span;

    if (! firstFrameAtMinimum)
        proportion = 1.0 - proportion;

    // Always at the frame's own size: the lever artwork is pixel-aligned to the panel.
    strip.drawFrame (g, OrvaneImageStrip::frameForProportion (proportion, strip.getNumFrames()),
                     { 0, 0, strip.getFrameWidth(), strip.getFrameHeight() });
}

double OrvaneVerticalSwitch2::travelRatio() const noexcept
{
    // Without a size or a travel the switch falls back to the plain slider mapping.
    return travelPixels > 0.0 && getHeight() > 0 ? getHeight() / travelPixels : 1.0;
}

double OrvaneVerticalSwitch2::proportionOfLengthToValue (double proportion)
{
    const double a = travelRatio();
    return juce::Slider::proportionOfLengthToValue (minimumAtTop ? a * (1.0 - proportion) : a * proportion);
}

double OrvaneVerticalSwitch2::valueToProportionOfLength (double value)
{
    const double c = juce::Slider::valueToProportionOfLength (value);
    const double a = travelRatio();
    return minimumAtTop ? 1.0 - c / a : c / a;
}

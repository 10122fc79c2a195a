#include "Orvane2StateButton.h"

Orvane2StateButton::Orvane2StateButton (const juce::String& name)
    : OrvaneButton (name)
{
    setClickingTogglesState (true);
}

void Orvane2StateButton::setImage (const OrvaneArtwork::ScaledImage& newStrip)
{
    strip.setImage (newStrip, 2);
    repaint();
}

void Orvane2StateButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const bool lit = getClickingTogglesState() ? getToggleState() : isButtonDown;
    strip.drawFrame (g, lit ? 1 : 0, getLocalBounds());
}

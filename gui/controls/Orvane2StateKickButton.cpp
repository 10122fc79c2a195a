#include "Orvane2StateKickButton.h"

Orvane2StateKickButton::Orvane2StateKickButton (const juce::String& name)
    : OrvaneButton (name)
{
    setClickingTogglesState (false);
}

void Orvane2StateKickButton::setImage (const OrvaneArtwork::ScaledImage& newStrip)
{
    strip.setImage (newStrip, 2);
    repaint();
}

void Orvane2StateKickButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    strip.drawFrame (g, isButtonDown ? 1 : 0, getLocalBounds());
}

#include "Orvane4StateButton.h"

namespace
{
    constexpr float disabledOpacity = 0.4f;
}

Orvane4StateButton::Orvane4StateButton (const juce::String& name)
    : OrvaneButton (name)
{
    setClickingTogglesState (true);
}

void Orvane4StateButton::setImage (const OrvaneArtwork::ScaledImage& newStrip)
{
    strip.setImage (newStrip, numFrames);
    repaint();
}

int Orvane4StateButton::getFrameHeight() const
{
    return strip.isEmpty() ? 0 : strip.getImage().getHeight() / numFrames;
}

int Orvane4StateButton::getFrameWidth() const
{
    return strip.isEmpty() ? 0 : strip.getImage().getWidth();
}

void Orvane4StateButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    int frame = 0;

    if (getClickingTogglesState())
        frame = getToggleState() ? (isMouseOver ? 2 : 3) : (isMouseOver ? 1 : 0);
    else
        frame = isButtonDown ? 2 : (isMouseOver ? 1 : 0);

    drawFrame (g, frame);
}

void Orvane4StateButton::drawFrame (juce::Graphics& g, int frameIndex) const
{
    g.setOpacity (isEnabled() ? 1.0f : disabledOpacity);
    strip.drawFrame (g, frameIndex, getLocalBounds());
}

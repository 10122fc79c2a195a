/*
 * Holds a strip and a frame index, and repaints when either changes.
 */
#include "OrvaneImage.h"

OrvaneImage::OrvaneImage (const juce::String& name)
    : juce::Component (name)
{
}

void OrvaneImage::setImage (const OrvaneArtwork::ScaledImage& newStrip, int numFrames)
{
    strip.setImage (newStrip, numFrames);
    frameIndex = 0;
    repaint();
}

void OrvaneImage::setFrameIndex (int newFrameIndex)
{
    // The index is stored unchecked; drawing limits it to the strip, but getFrameIndex returns it
    // as given.
    if (frameIndex != newFrameIndex)
    {
        frameIndex = newFrameIndex;
        repaint();
    }
}

void OrvaneImage::paint (juce::Graphics& g)
{
    strip.drawFrame (g, frameIndex, getLocalBounds());
}

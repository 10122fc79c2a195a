/*
 * Cuts a vertical strip into equal frames and draws one by index.
 */
#include "OrvaneImageStrip.h"

#include <cmath>

void OrvaneImageStrip::setImage (const OrvaneArtwork::ScaledImage& newStrip, int newNumFrames)
{
    image = newStrip;

    if (! image.isValid())
    {
        numFrames = 0;
        return;
    }

    // At least one frame, so the division below cannot be by zero.
    numFrames = juce::jmax (1, newNumFrames);
    frameWidth = image.getWidth();
    frameHeight = image.getHeight() / numFrames;   // rows left over at the bottom belong to no frame
}

void OrvaneImageStrip::drawFrame (juce::Graphics& g, int frameIndex, juce::Rectangle<int> destination) const
{
    if (isEmpty())
        return;

    // With four frames, index 7 draws frame 3 and -1 draws frame 0.
    const int index = juce::jlimit (0, juce::jmax (0, numFrames - 1), frameIndex);
    image.draw (g, { 0, index * frameHeight, frameWidth, frameHeight }, destination);
}

int OrvaneImageStrip::frameForProportion (double proportion, int numFrames) noexcept
{
    // Rounds up: with 101 frames, 0.001 already gives frame 1, and 1.0 gives 100.
    return (int) std::ceil (proportion * (double) (numFrames - 1));
}

#pragma once

#include "OrvaneArtwork.h"

/** A film strip: one picture holding every look of a control as equally tall frames stacked
    from top to bottom. The strip shares the pixels of the image it is given (decoded once by
    the image cache), so handing it around or swapping it never copies pixels. Frame sizes are in
    1x pixels; on a scaled window the frames come from the double-size picture when it has one. */
class OrvaneImageStrip
{
public:
    OrvaneImageStrip() = default;

    /** Takes a strip of numFrames frames. An invalid image empties the strip but keeps the
        last frame size, so a control without artwork simply draws nothing. */
    void setImage (const OrvaneArtwork::ScaledImage& newStrip, int numFrames);

    bool isEmpty() const noexcept                   { return ! image.isValid(); }
    const juce::Image& getImage() const noexcept    { return image.getNormalSize(); }
    int getNumFrames() const noexcept               { return numFrames; }
    int getFrameWidth() const noexcept              { return frameWidth; }
    int getFrameHeight() const noexcept             { return frameHeight; }

    /** Draws one frame into the destination, scaled when the sizes differ; nothing when empty. */
    void drawFrame (juce::Graphics& g, int frameIndex, juce::Rectangle<int> destination) const;

    /** The frame that a position between 0 and 1 selects. Rounded up: anything past a frame
        boundary already shows the next frame, so 0 alone shows the first and 1 the last. */
    static int frameForProportion (double proportion, int numFrames) noexcept;

private:
    OrvaneArtwork::ScaledImage image;
    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneImageStrip)
};

#pragma once

#include "OrvaneImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A picture, or one chosen frame of a film strip, stretched over the component. */
class OrvaneImage : public juce::Component
{
public:
    explicit OrvaneImage (const juce::String& name = {});

    /** Takes a strip of numFrames frames (1 for a plain picture) and shows its first frame. */
    void setImage (const OrvaneArtwork::ScaledImage& strip, int numFrames = 1);

    /** Chooses the frame to show. */
    void setFrameIndex (int newFrameIndex);
    int getFrameIndex() const noexcept      { return frameIndex; }

    void paint (juce::Graphics& g) override;

private:
    OrvaneImageStrip strip;
    int frameIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneImage)
};

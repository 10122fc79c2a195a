#pragma once

#include "OrvaneButton.h"
#include "OrvaneImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A latching button drawn from a strip of four frames: off, off with the mouse over it,
    on with the mouse over it, on. Drawn at 40 % opacity while it or a parent is disabled. */
class Orvane4StateButton : public OrvaneButton
{
public:
    explicit Orvane4StateButton (const juce::String& name);

    /** Takes the four-frame strip; an invalid image makes the button draw nothing. */
    void setImage (const OrvaneArtwork::ScaledImage& strip);

    /** Height of one frame of the current strip, 0 without one. */
    virtual int getFrameHeight() const;
    /** Width of the current strip, 0 without one. */
    virtual int getFrameWidth() const;

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    /** Draws one frame over the whole button, dimmed when the button cannot be used. */
    void drawFrame (juce::Graphics& g, int frameIndex) const;

private:
    static constexpr int numFrames = 4;

    OrvaneImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvane4StateButton)
};

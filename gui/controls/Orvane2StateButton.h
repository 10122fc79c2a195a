#pragma once

#include "OrvaneButton.h"
#include "OrvaneImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A latching button drawn from a strip of two frames: off, on. With latching switched off
    it shows the second frame only while it is held down. */
class Orvane2StateButton : public OrvaneButton
{
public:
    explicit Orvane2StateButton (const juce::String& name);

    /** Takes the two-frame strip; an invalid image makes the button draw nothing. */
    void setImage (const OrvaneArtwork::ScaledImage& strip);

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    OrvaneImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvane2StateButton)
};

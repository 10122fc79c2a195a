#pragma once

#include "OrvaneButton.h"
#include "OrvaneImageStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A momentary button drawn from a strip of two frames: released, pressed. A click only
    notifies the listeners; the button never latches. */
class Orvane2StateKickButton : public OrvaneButton
{
public:
    explicit Orvane2StateKickButton (const juce::String& name);

    /** Takes the two-frame strip; an invalid image makes the button an invisible hit area. */
    void setImage (const OrvaneArtwork::ScaledImage& strip);

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    OrvaneImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Orvane2StateKickButton)
};

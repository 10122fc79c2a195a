#pragma once

#include "OrvaneImageStrip.h"
#include "OrvaneSlider.h"

/** A three-position lever drawn from a strip of three frames. The mouse position maps to the
    value over travelPixels rather than over the whole track, so a click on the upper part of
    the lever already reaches the middle and lower positions. */
class OrvaneVerticalSwitch2 : public OrvaneSlider
{
public:
    explicit OrvaneVerticalSwitch2 (const juce::String& name);

    /** Takes the strip of three lever positions and makes the switch three-stepped (0, 0.5, 1). */
    void setImage (const OrvaneArtwork::ScaledImage& strip);

    void paint (juce::Graphics& g) override;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;

    /** Pixels of pointer travel that span the whole range. */
    double travelPixels = 1.0;
    /** Frame 0 shows the minimum (otherwise the maximum). */
    bool firstFrameAtMinimum = true;
    /** The top of the track is the minimum (otherwise the bottom, as in a plain slider). */
    bool minimumAtTop = true;

protected:
    /** The keys move the lever the way they point: with the minimum at the top, up lowers the value. */
    bool upKeyRaisesValue() const noexcept override     { return ! minimumAtTop; }

private:
    double travelRatio() const noexcept;

    OrvaneImageStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneVerticalSwitch2)
};

#pragma once

#include "Drawing.h"

/** The small graphite key caps of the panel and the dialogs, and the A/B slide switch.
    Two frames each: released and pressed, or off and on for the lamp buttons. */
namespace ButtonArt
{
    /** A key with a printed caption (FILE, and the dialog buttons). */
    juce::Image captionKey (const OrvaneArtwork::Picture& picture, const juce::String& caption, float captionHeight);

    /** A key with a step arrow. */
    juce::Image arrowKey (const OrvaneArtwork::Picture& picture, bool pointsRight);

    /** The channel copy key: "A", an arrow, "B" (or the other way round). */
    juce::Image copyKey (const OrvaneArtwork::Picture& picture, const juce::String& from, const juce::String& to);

    /** A latching key with a lamp beside its caption: lamp dark, lamp lit. */
    juce::Image lampKey (const OrvaneArtwork::Picture& picture, const juce::String& caption);

    /** The A/B slide switch: the slider at A, then at B. */
    juce::Image abSwitch (const OrvaneArtwork::Picture& picture);
}

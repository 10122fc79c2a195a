#pragma once

#include "Drawing.h"

/** The editor's panel with all its printed legends, and the about box, which shares the panel's
    finish and the product logo. */
namespace PanelArt
{
    juce::Image background (const OrvaneArtwork::Picture& picture);
    juce::Image about (const OrvaneArtwork::Picture& picture);

    /** The product logo, designed for a 109 x 58 box and scaled into the area given. */
    void drawLogo (juce::Graphics& g, juce::Rectangle<float> area);
}

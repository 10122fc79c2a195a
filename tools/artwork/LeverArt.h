#pragma once

#include "Drawing.h"

/** The model lever: a chrome bat toggle in a hex nut, up, centred (pointing at the player)
    and down. The rest of the frame is transparent; the panel prints the legends around it. */
namespace LeverArt
{
    juce::Image typeLever (const OrvaneArtwork::Picture& picture);
}

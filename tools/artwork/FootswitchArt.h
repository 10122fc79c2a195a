#pragma once

#include "Drawing.h"

/** The on/off footswitch: a chrome stomp switch in its nut under a red lamp. Frames: lamp dark
    (released, pressed), lamp lit (released, pressed). */
namespace FootswitchArt
{
    juce::Image footswitch (const OrvaneArtwork::Picture& picture);
}

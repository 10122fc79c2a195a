#pragma once

#include "Drawing.h"

/** The knob strips: a black knurled skirt with a spun aluminium cap, a pointer line and a
    printed scale over 300 degrees (7 o'clock to 5 o'clock). */
namespace KnobArt
{
    /** The thin ring around the cap tells the knob's group at a glance. */
    enum class Group { modulation, output };

    /** A continuous knob: one frame per pointer position, eleven scale ticks. */
    juce::Image continuous (const OrvaneArtwork::Picture& picture, Group group);

    /** The note-value knob: one frame and one scale dot per step, straight notes marked larger. */
    juce::Image stepped (const OrvaneArtwork::Picture& picture, Group group);
}

#pragma once

#include "Drawing.h"

/** The full-window overlays: the save browser's panel and titles, the prompt panel shared by
    the alerts and the new-folder prompt, and the alert icons. */
namespace DialogArt
{
    juce::Image browserPanel (const OrvaneArtwork::Picture& picture);
    juce::Image title (const OrvaneArtwork::Picture& picture, const juce::String& caption);
    juce::Image promptPanel (const OrvaneArtwork::Picture& picture);

    enum class Icon { warning, success, error };
    juce::Image icon (const OrvaneArtwork::Picture& picture, Icon kind);
}

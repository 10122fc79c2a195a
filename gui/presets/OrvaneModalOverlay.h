#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal hand-over every full-window overlay shares. An overlay is modal while shown (the
    framework's modal state: no blocking loop, so a plug-in never freezes its host). One shown
    from inside another modal overlay ("nested") borrows its parent's modal state and gives it
    back when it closes, so exactly one overlay takes input at a time. */
namespace OrvaneModalOverlay
{
    /** The parent leaves its modal state if nested; the overlay becomes modal, visible and focused. */
    void enter (juce::Component& overlay, bool nestedInModalParent);

    /** The overlay leaves its modal state; a nested overlay's parent becomes modal again. */
    void leave (juce::Component& overlay, bool nestedInModalParent);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What every full-window overlay (about box, save browser, prompt, alerts) shares: how it keeps
    the user's input to itself while shown.

    An overlay lies above everything it covers (its editor, or the dialog it is nested in) and is
    as large, so every click lands on it; it takes the keyboard focus when shown and keeps Tab
    traversal inside itself, so no key reaches a control underneath. It takes no modal state: the
    framework keeps one modal stack per process, and a dialog left open in one plug-in instance
    would then swallow every click in the windows of all the others. One shown from inside
    another ("nested") hands the keyboard focus back to it when it closes. */
namespace OrvaneOverlay
{
    /** Sets an overlay up once, when it is built. */
    void prepare (juce::Component& overlay);

    /** Makes the overlay visible and gives it the keyboard focus. */
    void show (juce::Component& overlay);

    /** Hides the overlay; a nested one hands the keyboard focus back to the overlay it sits in. */
    void hide (juce::Component& overlay, bool nestedInParentOverlay);

    /** Whether the overlay is the one that takes the user's input: shown, and no overlay nested
        in it shown over it. */
    bool takesInput (const juce::Component& overlay);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What every full-window overlay (about box, save browser, prompt, alerts) shares: how it keeps
    the user's input to itself while shown.

    An overlay lies above everything it covers (its editor, or the dialog it is nested in) and is
    as large, so every click lands on it; it takes the keyboard focus when shown and keeps Tab
    traversal inside itself, so no key reaches a control underneath, and a screen reader does not
    see what it covers. It takes no modal state: the framework keeps one modal stack per process,
    and a dialog left open in one plug-in instance would then swallow every click in the windows of
    all the others. When it closes, the keyboard focus goes back to where it was before it opened
    (a nested one's, failing that, to the overlay it sits in). */
namespace OrvaneOverlay
{
    /** Where the keyboard focus was when an overlay took it; each overlay keeps one. */
    struct FocusReturn
    {
        juce::WeakReference<juce::Component> previous;
    };

    /** Sets an overlay up once, when it is built: a dialog to a screen reader, with this title. */
    void prepare (juce::Component& overlay, const juce::String& title = {});

    /** Makes the overlay visible and gives it the keyboard focus, remembering where it was. */
    void show (juce::Component& overlay, FocusReturn& focusReturn);

    /** Hides the overlay. If it held the keyboard focus (a nested one always), the focus goes back to
        where it was when the overlay was shown, or else to the overlay a nested one sits in. */
    void hide (juce::Component& overlay, bool nestedInParentOverlay, FocusReturn& focusReturn);

    /** Whether the overlay is the one that takes the user's input: shown, and no overlay nested
        in it shown over it. */
    bool takesInput (const juce::Component& overlay);

    /** A dialog's keys: Return clicks the button that accepts, Escape the one that cancels (the
        same button in a dialog with only one). A disabled button ignores the click, a missing one
        the key. Whether the key was one of the two. */
    bool clickButtonForKey (const juce::KeyPress& key, juce::Button* acceptButton, juce::Button* cancelButton);

    /** Whether a component is an overlay (prepared as one). */
    bool isOverlay (const juce::Component& component);

    /** The overlay that takes the input among a window's children and the overlays nested in them;
        nullptr while none is shown. */
    juce::Component* findActive (juce::Component& window);

    /** An overlay's accessibility: a dialog window with the overlay's title. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler (juce::Component& overlay);
}

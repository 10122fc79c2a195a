#include "OrvaneOverlay.h"

namespace OrvaneOverlay
{
namespace
{
    /** Marks the components that are overlays, so a parent can tell a nested overlay from its
        other children. */
    const juce::Identifier overlayMark { "orvaneOverlay" };

    void focus (juce::Component& component)
    {
        // Only a window on the screen can hold the keyboard focus.
        if (component.isShowing())
            component.grabKeyboardFocus();
    }

    /** What an overlay covers is out of a screen reader's reach while it is shown, as the mouse's:
        a reader's press on a control underneath would otherwise bypass the dialog. */
    void updateCoveredSiblings (juce::Component& parent)
    {
        bool covered = false;

        for (auto* child : parent.getChildren())
            covered = covered || (child->isVisible() && isOverlay (*child));

        for (auto* child : parent.getChildren())
            if (! isOverlay (*child))
                child->setAccessible (! covered);
    }

    void visibilityChanged (juce::Component& overlay)
    {
        if (auto* parent = overlay.getParentComponent())
            updateCoveredSiblings (*parent);
    }
}

bool clickButtonForKey (const juce::KeyPress& key, juce::Button* acceptButton, juce::Button* cancelButton)
{
    auto* button = key == juce::KeyPress::returnKey ? acceptButton
                 : key == juce::KeyPress::escapeKey ? cancelButton
                 : nullptr;

    if (button == nullptr)
        return false;

    button->triggerClick();
    return true;
}

bool isOverlay (const juce::Component& component)
{
    return component.getProperties().contains (overlayMark);
}

void prepare (juce::Component& overlay, const juce::String& title)
{
    overlay.getProperties().set (overlayMark, true);
    overlay.setWantsKeyboardFocus (true);
    overlay.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    overlay.setTitle (title);
}

void show (juce::Component& overlay, FocusReturn& focusReturn)
{
    // Shown again while open (a second message): the focus still goes back to where it came from.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != &overlay && ! overlay.isParentOf (focused))
        focusReturn.previous = focused;

    overlay.setVisible (true);
    visibilityChanged (overlay);
    focus (overlay);
}

void hide (juce::Component& overlay, bool nestedInParentOverlay, FocusReturn& focusReturn)
{
    const bool heldFocus = overlay.hasKeyboardFocus (true);
    auto* previous = focusReturn.previous.get();
    focusReturn.previous = nullptr;

    overlay.setVisible (false);
    visibilityChanged (overlay);

    // A dialog closed while the keyboard was elsewhere (another window) leaves it there.
    if (! heldFocus && ! nestedInParentOverlay)
        return;

    if (previous != nullptr && previous->isShowing())
        focus (*previous);
    else if (auto* parent = overlay.getParentComponent(); nestedInParentOverlay && parent != nullptr && parent->isVisible())
        focus (*parent);
}

bool takesInput (const juce::Component& overlay)
{
    if (! overlay.isVisible())
        return false;

    for (auto* child : overlay.getChildren())
        if (child->isVisible() && isOverlay (*child))
            return false;

    return true;
}

juce::Component* findActive (juce::Component& window)
{
    // The last shown child lies on top; an overlay shown inside it lies on top of that.
    for (int i = window.getNumChildComponents(); --i >= 0;)
    {
        auto* child = window.getChildComponent (i);

        if (child->isVisible() && isOverlay (*child))
        {
            auto* nested = findActive (*child);
            return nested != nullptr ? nested : child;
        }
    }

    return nullptr;
}

std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler (juce::Component& overlay)
{
    return std::make_unique<juce::AccessibilityHandler> (overlay, juce::AccessibilityRole::dialogWindow);
}
}

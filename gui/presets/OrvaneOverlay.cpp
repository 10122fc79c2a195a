#include "OrvaneOverlay.h"

namespace OrvaneOverlay
{
namespace
{
    /** Marks the components that are overlays, so a parent can tell a nested overlay from its
        other children. */
    const juce::Identifier overlayMark { "orvaneOverlay" };

    bool isOverlay (const juce::Component& component)
    {
        return component.getProperties().contains (overlayMark);
    }

    void focus (juce::Component& component)
    {
        // Only a window on the screen can hold the keyboard focus.
        if (component.isShowing())
            component.grabKeyboardFocus();
    }
}

void prepare (juce::Component& overlay)
{
    overlay.getProperties().set (overlayMark, true);
    overlay.setWantsKeyboardFocus (true);
    overlay.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

void show (juce::Component& overlay)
{
    overlay.setVisible (true);
    focus (overlay);
}

void hide (juce::Component& overlay, bool nestedInParentOverlay)
{
    overlay.setVisible (false);

    if (nestedInParentOverlay)
        if (auto* parent = overlay.getParentComponent(); parent != nullptr && parent->isVisible())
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
}

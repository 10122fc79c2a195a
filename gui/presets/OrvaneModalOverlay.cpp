#include "OrvaneModalOverlay.h"

namespace OrvaneModalOverlay
{
void enter (juce::Component& overlay, bool nestedInModalParent)
{
    if (nestedInModalParent)
        if (auto* parent = overlay.getParentComponent(); parent != nullptr && parent->isCurrentlyModal (false))
            parent->exitModalState (1);

    if (! overlay.isCurrentlyModal (false))
    {
        overlay.enterModalState (true, nullptr, false);
        overlay.setVisible (true);
        overlay.grabKeyboardFocus();
    }
}

void leave (juce::Component& overlay, bool nestedInModalParent)
{
    if (overlay.isCurrentlyModal (false))
        overlay.exitModalState (1);

    if (nestedInModalParent)
    {
        if (auto* parent = overlay.getParentComponent(); parent != nullptr && ! parent->isCurrentlyModal (false))
        {
            parent->enterModalState (true, nullptr, false);
            parent->setVisible (true);
            parent->grabKeyboardFocus();
        }
    }
}
}

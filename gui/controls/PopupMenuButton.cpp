/*
 * Stretches the owned button over the component and listens to it, unregistering in the destructor
 * while the button still exists.
 */
#include "PopupMenuButton.h"

PopupMenuButton::PopupMenuButton (const juce::String& name)
    : juce::Component (name),
      button (std::make_unique<juce::ImageButton> (name))
{
    addAndMakeVisible (*button);
    button->addListener (this);
}

PopupMenuButton::~PopupMenuButton()
{
    button->removeListener (this);
}

void PopupMenuButton::resized()
{
    button->setBounds (getLocalBounds());
}

void PopupMenuButton::buttonClicked (juce::Button*)
{
}

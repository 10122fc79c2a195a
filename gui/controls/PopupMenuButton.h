#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An image button that fills the component, with a pop-up menu kept beside it for its owner
    to fill and show. The component itself reacts to nothing; the owner decides what a click does. */
class PopupMenuButton : public juce::Component,
                        private juce::Button::Listener
{
public:
    explicit PopupMenuButton (const juce::String& name = {});
    ~PopupMenuButton() override;

    juce::ImageButton& getButton() noexcept     { return *button; }
    juce::PopupMenu& getMenu() noexcept         { return menu; }

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    std::unique_ptr<juce::ImageButton> button;
    juce::PopupMenu menu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupMenuButton)
};

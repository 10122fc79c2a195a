#pragma once

#include "OrvaneDialogPictures.h"
#include "OrvaneOverlay.h"
#include "../controls/Orvane2StateKickButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A message box drawn inside the plug-in window: a full-window overlay with a dark panel, an
    icon, a centred message and one or two image buttons. While shown it takes all the input of
    the window or dialog it covers (OrvaneOverlay: no process-wide modal state). One shown from
    inside another dialog hands the keyboard focus back to it when it closes
    (setNestedInModalParent).

    How the editor uses it: construct with a name ("alert_"), addChildComponent, setBounds
    (0, 0, 325, 454), then for each message setMessage (text) and show (buttonMode, iconKind):
    mode 1 = OK alone (centred), mode 2 = OK and CANCEL; icon kinds in
    OrvaneDialogPictures::IconKind (1 warning, 3 success, 4 error). Return clicks the first
    button, Escape the last one shown; Tab walks the buttons, Space clicks the one in focus. Subclasses react through firstButtonClicked and
    secondButtonClicked; here both just hide. */
class OrvaneAlertComponent : public juce::Component,
                             public juce::Button::Listener
{
public:
    enum ButtonMode
    {
        okOnly = 1,
        okAndCancel = 2
    };

    explicit OrvaneAlertComponent (const juce::String& name);
    ~OrvaneAlertComponent() override;

    /** The message text (without notification). */
    virtual void setMessage (const juce::String& text);
    /** Shows the alert over what it covers; button modes other than 1 and 2 do nothing. */
    virtual void show (int buttonMode, int iconKind);
    /** Hides the alert (handing the keyboard focus back to a parent dialog when nested). */
    virtual void hide();
    virtual void firstButtonClicked();
    virtual void secondButtonClicked();
    /** When set, the alert sits in a parent dialog, which takes the input back when it closes. */
    virtual void setNestedInModalParent (int flag);

    //==============================================================================
    juce::String getMessage() const;
    int getIconKind() const noexcept                      { return iconKind; }
    int getButtonMode() const noexcept                    { return buttonMode; }
    juce::Button& getFirstButton() noexcept               { return firstButton; }
    juce::Button& getSecondButton() noexcept              { return secondButton; }
    juce::Label& getMessageLabel() noexcept               { return messageLabel; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** A dialog named after its icon ("Warning", "Error"); the message is its text. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    OrvaneArtwork::ScaledImage panel;
    OrvaneArtwork::ScaledImage icon;
    int nested = 0;
    int iconKind = OrvaneDialogPictures::warningIcon;
    int buttonMode = okAndCancel;
    int firstButtonKind = OrvaneDialogPictures::okButtonKind;
    int secondButtonKind = OrvaneDialogPictures::cancelButtonKind;
    juce::Label messageLabel { "titleText_" };
    Orvane2StateKickButton firstButton { "OK" };
    Orvane2StateKickButton secondButton { "CANCEL" };
    OrvaneOverlay::FocusReturn focusReturn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAlertComponent)
};

#include "OrvaneAlertComponent.h"

#include <cmath>

namespace
{
    // Button places in the 325 x 454 window: a pair on the left and right, or one in the middle.
    const juce::Rectangle<int> leftButtonBounds   { 16, 307, 132, 51 };
    const juce::Rectangle<int> rightButtonBounds  { 179, 307, 132, 51 };
    const juce::Rectangle<int> middleButtonBounds { 97, 307, 132, 51 };
}

OrvaneAlertComponent::OrvaneAlertComponent (const juce::String& name)
    : juce::Component (name)
{
    panel = OrvaneArtwork::loadScaled (OrvaneArtwork::promptPanel);
    setSize (OrvaneDialogPictures::dialogWidth, OrvaneDialogPictures::dialogHeight);

    icon = OrvaneArtwork::loadScaled (OrvaneDialogPictures::iconFace (iconKind).picture);

    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, OrvaneDialogPictures::textColour());
    messageLabel.setMinimumHorizontalScale (1.0f);   // wrap long messages rather than squeeze them
    messageLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (messageLabel);

    OrvaneDialogPictures::setButtonKind (firstButton, firstButtonKind);
    OrvaneDialogPictures::setButtonKind (secondButton, secondButtonKind);
    firstButton.setBounds (leftButtonBounds);
    secondButton.setBounds (rightButtonBounds);

    for (auto* button : { &firstButton, &secondButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    OrvaneOverlay::prepare (*this, OrvaneDialogPictures::iconFace (iconKind).name);
}

OrvaneAlertComponent::~OrvaneAlertComponent() = default;

//==============================================================================
void OrvaneAlertComponent::setMessage (const juce::String& text)
{
    messageLabel.setText (text, juce::dontSendNotification);
}

juce::String OrvaneAlertComponent::getMessage() const
{
    return messageLabel.getText();
}

void OrvaneAlertComponent::setNestedInModalParent (int flag)
{
    nested = flag;
}

void OrvaneAlertComponent::show (int newButtonMode, int newIconKind)
{
    if (newButtonMode != okOnly && newButtonMode != okAndCancel)
        return;

    buttonMode = newButtonMode;

    if (newIconKind != iconKind)
    {
        iconKind = newIconKind;
        const auto face = OrvaneDialogPictures::iconFace (iconKind);
        icon = face.picture.fileName != nullptr ? OrvaneArtwork::loadScaled (face.picture) : OrvaneArtwork::ScaledImage();
        setTitle (face.name);
    }

    messageLabel.setBoundsRelative (0.1f, 0.3f, 0.8f, 0.4f);

    if (buttonMode == okAndCancel)
    {
        firstButton.setBounds (leftButtonBounds);
        secondButton.setBounds (rightButtonBounds);
        secondButton.setVisible (true);
    }
    else
    {
        firstButton.setBounds (middleButtonBounds);
        secondButton.setVisible (false);
    }

    OrvaneOverlay::show (*this, focusReturn);
    repaint();
}

void OrvaneAlertComponent::hide()
{
    OrvaneOverlay::hide (*this, nested != 0, focusReturn);
}

void OrvaneAlertComponent::firstButtonClicked()    { hide(); }
void OrvaneAlertComponent::secondButtonClicked()   { hide(); }

//==============================================================================
void OrvaneAlertComponent::paint (juce::Graphics& g)
{
    if (panel.isValid())
        panel.drawAt (g, 0, 0);

    if (icon.isValid())
    {
        // Centred on the middle of the window; the icon pictures are as wide as the window.
        const auto x = (int) std::nearbyint (getWidth() * 0.5) - icon.getWidth() / 2;
        icon.drawAt (g, x, 12);
    }
}

void OrvaneAlertComponent::buttonClicked (juce::Button* button)
{
    if (button == &firstButton)
        firstButtonClicked();
    else if (button == &secondButton)
        secondButtonClicked();
}

bool OrvaneAlertComponent::keyPressed (const juce::KeyPress& key)
{
    return OrvaneOverlay::clickButtonForKey (key, &firstButton, buttonMode == okAndCancel ? &secondButton : &firstButton);
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneAlertComponent::createAccessibilityHandler()
{
    return OrvaneOverlay::createAccessibilityHandler (*this);
}

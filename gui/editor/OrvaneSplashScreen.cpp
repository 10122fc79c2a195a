#include "OrvaneSplashScreen.h"

#include "gui/controls/OrvaneArtwork.h"

OrvaneSplashScreen::OrvaneSplashScreen (const juce::String& name)
    : juce::Component (name)
{
    image = OrvaneArtwork::loadScaled (OrvaneArtwork::about);
    setSize (OrvaneArtwork::about.width, OrvaneArtwork::about.height);

    versionLabel.setColour (juce::Label::textColourId, juce::Colour (211, 211, 211));
    versionLabel.setBounds (versionX, versionY, versionWidth, versionHeight);
    // The label only shows text: clicks on it close the box like clicks anywhere else.
    versionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (versionLabel);

    setVisible (false);
}

OrvaneSplashScreen::~OrvaneSplashScreen() = default;

void OrvaneSplashScreen::mouseDown (const juce::MouseEvent&)
{
    hide();
}

void OrvaneSplashScreen::paint (juce::Graphics& g)
{
    if (image.isValid())
        image.draw (g, image.getNormalSize().getBounds(), getLocalBounds());
}

void OrvaneSplashScreen::show()
{
    // The box stays owned by the editor: the modal manager must not delete it when it closes.
    if (! isCurrentlyModal (false))
        enterModalState (true, nullptr, false);

    setVisible (true);
}

void OrvaneSplashScreen::hide()
{
    exitModalState (1);
    setVisible (false);
}

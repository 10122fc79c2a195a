#include "OrvaneSplashScreen.h"

#include "gui/controls/OrvaneArtwork.h"
#include "gui/presets/OrvaneOverlay.h"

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

    OrvaneOverlay::prepare (*this);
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
    OrvaneOverlay::show (*this);
}

void OrvaneSplashScreen::hide()
{
    OrvaneOverlay::hide (*this, false);
}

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

    OrvaneOverlay::prepare (*this, "About");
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
    OrvaneOverlay::show (*this, focusReturn);
}

void OrvaneSplashScreen::hide()
{
    OrvaneOverlay::hide (*this, false, focusReturn);
}

bool OrvaneSplashScreen::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        hide();
        return true;
    }

    return false;
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneSplashScreen::createAccessibilityHandler()
{
    return OrvaneOverlay::createAccessibilityHandler (*this);
}

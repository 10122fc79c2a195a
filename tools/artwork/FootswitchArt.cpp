/*
 * Paints the four frames of the footswitch, a lamp above a stomp switch. The frame number carries
 * two independent states, which are split apart and passed to the lamp and to the switch. The
 * switch is built up from washer, nut, collar and cap, each covering the middle of the one before.
 */
#include "FootswitchArt.h"

namespace FootswitchArt
{
namespace
{
    void drawStomp (juce::Graphics& g, juce::Point<float> centre, bool pressed)
    {
        // Washer and the big hex nut that holds the switch to the enclosure.
        Drawing::drawWasher (g, centre, 31.0f);
        // The nut's corners at 27 stay inside the washer's 31, and the collar of 19 fits within
        // the flats at about 23.4.
        Drawing::drawHexNut (g, centre, 27.0f, 0.0f);

        // The plunger's collar, then the domed cap; a pressed cap sinks and catches less light.
        const auto collar = juce::Rectangle<float> (38.0f, 38.0f).withCentre (centre);
        g.setGradientFill ({ juce::Colour (0xff1b1e22), centre.x, collar.getY(), juce::Colour (0xff767c84), centre.x, collar.getBottom(), false });
        g.fillEllipse (collar);

        // Pressing shrinks the cap by one unit and lowers it by two. Its bottom edge then lies 17
        // below the centre, still on the collar.
        const float capRadius = pressed ? 15.5f : 16.5f;
        const auto capCentre = centre.translated (0.0f, pressed ? 1.5f : -0.5f);
        const auto cap = juce::Rectangle<float> (capRadius * 2.0f, capRadius * 2.0f).withCentre (capCentre);

        juce::Path capPath;
        capPath.addEllipse (cap);

        if (! pressed)
            juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 4, { 0, 2 }).drawForPath (g, capPath);

        juce::ColourGradient dome (juce::Colours::white, capCentre.x - capRadius * 0.35f, capCentre.y - capRadius * 0.45f,
                                   juce::Colour (0xff3b4047), capCentre.x + capRadius, capCentre.y + capRadius, true);
        dome.addColour (0.25, pressed ? juce::Colour (0xffb4bac1) : juce::Colour (0xffdfe3e8));
        dome.addColour (0.7, juce::Colour (0xff7a8089));
        g.setGradientFill (dome);
        g.fillPath (capPath);

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (cap, 1.0f);

        // The veil goes on last so that it dims the outline too.
        if (pressed)
        {
            g.setColour (juce::Colours::black.withAlpha (0.18f));
            g.fillEllipse (cap);
        }
    }
}

juce::Image footswitch (const OrvaneArtwork::Picture& picture)
{
    return Drawing::makeStrip (picture, [] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        // Frames 0 and 1 are dark, 2 and 3 lit, and the odd ones pressed: frame 3 is lit and
        // pressed.
        const bool lit = frame >= 2;
        const bool pressed = frame % 2 == 1;

        // The halo reaches 15.3 units, so the frame's clip cuts its faint top 2.3, and it ends
        // above the washer's edge at 31.
        Drawing::drawLamp (g, { area.getCentreX(), 13.0f }, 4.5f, lit);
        drawStomp (g, { area.getCentreX(), 62.0f }, pressed);
    });
}
}

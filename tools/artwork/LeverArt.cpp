/*
 * Paints the lever's strip frame by frame: Drawing::makeStrip calls back with a frame number, the
 * nut goes down first, and then either the bat or the end-on ball covers its middle. The helpers
 * and the callback share the pivot constants, which keeps nut, shaft and ball lined up. Frame 0 is
 * up, frame 1 faces the viewer and any other frame is down.
 */
#include "LeverArt.h"

namespace LeverArt
{
namespace
{
    constexpr float pivotX = 24.0f;
    constexpr float pivotY = 22.0f;
    constexpr float batLength = 16.0f;

    void drawNut (juce::Graphics& g)
    {
        const juce::Point<float> pivot (pivotX, pivotY);

        Drawing::drawWasher (g, pivot, 17.0f);
        Drawing::drawHexNut (g, pivot, 13.5f, juce::MathConstants<float>::pi / 6.0f);

        // Threaded bushing inside the nut.
        const auto bushing = juce::Rectangle<float> (15.0f, 15.0f).withCentre (pivot);
        g.setGradientFill ({ juce::Colour (0xff2a2e33), pivotX, bushing.getY(), juce::Colour (0xffb3b8bf), pivotX, bushing.getBottom(), false });
        g.fillEllipse (bushing);
        g.setColour (juce::Colours::black.withAlpha (0.4f));

        // Thread rings at radii 3.0, 4.2, 5.4 and 6.6; the next, 7.8, would fall outside the
        // bushing's radius of 7.5.
        for (float r = 3.0f; r < 7.5f; r += 1.2f)
            g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (pivot), 0.5f);
    }

    // The tip is the y of the ball's centre, above or below the pivot: 22 - 16 = 6 for up, 22 + 16
    // = 38 for down.
    void drawBat (juce::Graphics& g, float tip)
    {
        juce::Path shaft;
        shaft.startNewSubPath (pivotX - 3.2f, pivotY);
        shaft.lineTo (pivotX - 2.1f, tip);
        shaft.lineTo (pivotX + 2.1f, tip);
        shaft.lineTo (pivotX + 3.2f, pivotY);
        shaft.closeSubPath();
        // The ball joins the shaft's path so that both cast one shadow; drawBall later covers this
        // circle with the same radius of 5.
        shaft.addEllipse (juce::Rectangle<float> (10.0f, 10.0f).withCentre ({ pivotX, tip }));

        juce::DropShadow (juce::Colours::black.withAlpha (0.75f), 3, { 2, 2 }).drawForPath (g, shaft);

        // Cylindrical shading: bright stripe left of the axis, dark edges.
        juce::ColourGradient chrome (juce::Colour (0xff3a3f46), pivotX - 3.5f, 0.0f, juce::Colour (0xff2a2e34), pivotX + 3.5f, 0.0f, false);
        chrome.addColour (0.3, juce::Colours::white);
        chrome.addColour (0.55, juce::Colour (0xffaeb4bb));
        g.setGradientFill (chrome);
        g.fillPath (shaft);

        Drawing::drawBall (g, { pivotX, tip }, 5.0f);
    }
}

juce::Image typeLever (const OrvaneArtwork::Picture& picture)
{
    return Drawing::makeStrip (picture, [] (juce::Graphics& g, int frame, juce::Rectangle<float>)
    {
        drawNut (g);

        if (frame == 1)
        {
            // Pointing straight out: only the ball shows, larger as it is nearer.
            juce::Path ball;
            ball.addEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre ({ pivotX, pivotY }));
            juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 4, { 2, 3 }).drawForPath (g, ball);
            Drawing::drawBall (g, { pivotX, pivotY }, 7.0f);
        }
        else
        {
            drawBat (g, frame == 0 ? pivotY - batLength : pivotY + batLength);
        }
    });
}
}

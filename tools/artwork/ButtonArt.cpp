/*
 * Paints the two-frame strips of the small keys and the slide switch, in 1x units. Each picture
 * function hands Drawing::makeStrip a painter that runs once per frame, with frame 1 standing for
 * pressed, lit or at B. On the keys the cap is painted first, and the area it returns places the
 * caption, arrow or lamp, so the content follows the cap when it is pressed.
 */
#include "ButtonArt.h"

#include "ArtworkFonts.h"

namespace ButtonArt
{
namespace
{
    // Moves only what is printed on the key; drawKeyCap shifts its own face by half a unit.
    constexpr float pressDepth = 1.0f;

    /** The key cap over the frame and the area its face content goes into, moved when pressed. */
    juce::Rectangle<float> drawKey (juce::Graphics& g, juce::Rectangle<float> frame, bool pressed, float inset = 1.5f)
    {
        // Strip frames are clipped, so the cap's shadow shows only in the margin left here. A 20
        // unit high frame with inset 1.5 gives a cap 16 high, 2.5 units clear of the bottom, with
        // corners of 4.
        const auto cap = frame.reduced (inset).withTrimmedBottom (1.0f);
        Drawing::drawKeyCap (g, cap, juce::jmin (5.0f, cap.getHeight() * 0.25f), pressed);
        return cap.translated (0.0f, pressed ? pressDepth : 0.0f);
    }

    juce::Colour captionColour (bool pressed)
    {
        return pressed ? Palette::print.darker (0.25f) : Palette::print;
    }
}

juce::Image captionKey (const OrvaneArtwork::Picture& picture, const juce::String& caption, float captionHeight)
{
    return Drawing::makeStrip (picture, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool pressed = frame == 1;
        // Taller frames get a wider margin: 44 units high leaves a cap of 37, whose corners stop
        // at the limit of 5.
        const auto face = drawKey (g, area, pressed, area.getHeight() > 40.0f ? 3.0f : 1.5f);
        // Spacing comes before fitting because it widens the text, and fitted has to measure the
        // final width. The 12 units keep 6 free on either side of a centred caption.
        const auto font = Drawing::fitted (Drawing::spaced (ArtworkFonts::bold (captionHeight), 0.12f), caption, face.getWidth() - 12.0f);
        Drawing::drawLegend (g, caption, face, font, captionColour (pressed));
    });
}

juce::Image arrowKey (const OrvaneArtwork::Picture& picture, bool pointsRight)
{
    return Drawing::makeStrip (picture, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool pressed = frame == 1;
        const auto face = drawKey (g, area, pressed);
        const auto arrow = Drawing::triangle (juce::Rectangle<float> (7.0f, 9.0f).withCentre (face.getCentre()), pointsRight);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // The same dark edge that drawLegend puts under text, done by hand for a path. It has to
        // come before the arrow itself.
        g.fillPath (arrow, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (captionColour (pressed));
        g.fillPath (arrow);
    });
}

juce::Image copyKey (const OrvaneArtwork::Picture& picture, const juce::String& from, const juce::String& to)
{
    return Drawing::makeStrip (picture, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool pressed = frame == 1;
        const auto face = drawKey (g, area, pressed);
        const auto font = ArtworkFonts::bold (12.0f);
        const auto centre = face.getCentre();

        // The labels end and begin 6 units from the middle, leaving 12 for the arrow. On a face 60
        // wide the texts stop at 24 and start at 36, with the arrow from 27.5 to 33.5. These
        // labels are not fitted, so they must be short.
        Drawing::drawLegend (g, from, face.withWidth (face.getWidth() * 0.5f - 6.0f), font, captionColour (pressed), juce::Justification::centredRight);
        Drawing::drawLegend (g, to, face.withTrimmedLeft (face.getWidth() * 0.5f + 6.0f), font, captionColour (pressed), juce::Justification::centredLeft);

        // The arrow points right for both directions of copying; swapping from and to is what
        // tells them apart.
        const auto arrow = Drawing::triangle (juce::Rectangle<float> (6.0f, 7.0f).withCentre (centre.translated (0.5f, 0.0f)), true);
        g.setColour (Palette::accent.withMultipliedBrightness (pressed ? 0.75f : 1.0f));
        g.fillPath (arrow);
    });
}

juce::Image lampKey (const OrvaneArtwork::Picture& picture, const juce::String& caption)
{
    return Drawing::makeStrip (picture, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool lit = frame == 1;
        // The cap is drawn released in both frames, as only the lamp and the caption's brightness
        // show the state.
        const auto face = drawKey (g, area, false, 1.0f);
        // With its bezel the lamp reaches 4.3 units from this centre, so it covers 2.7 to 11.3 of
        // the face and stays clear of the text at 13.
        const auto lampCentre = juce::Point<float> (face.getX() + 7.0f, face.getCentreY());
        const auto text = face.withTrimmedLeft (13.0f).withTrimmedRight (1.0f);
        const auto font = Drawing::fitted (Drawing::spaced (ArtworkFonts::bold (9.0f), 0.05f), caption, text.getWidth());

        Drawing::drawLegend (g, caption, text, font, lit ? Palette::print : Palette::print.withAlpha (0.8f));
        // Painted after the caption, so a lit lamp's halo, about 9 units wide to each side, falls
        // over the first letters.
        Drawing::drawLamp (g, lampCentre, 2.7f, lit);
    });
}

juce::Image abSwitch (const OrvaneArtwork::Picture& picture)
{
    return Drawing::makeStrip (picture, [&] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
    {
        const bool atB = frame == 1;
        const auto font = ArtworkFonts::bold (12.0f);
        // Leaves 15 units at each end, 13 for a letter and 2 of gap. The slider is 8 units higher
        // than this slot and stands half a unit past its end.
        const auto slot = area.reduced (15.0f, 6.0f);

        Drawing::drawLegend (g, "A", area.withWidth (13.0f), font, atB ? Palette::printDim : Palette::print);
        Drawing::drawLegend (g, "B", area.withTrimmedLeft (area.getWidth() - 13.0f), font, atB ? Palette::print : Palette::printDim);
        Drawing::drawRecess (g, slot, slot.getHeight() * 0.5f);

        // The slider: a ridged metal block standing at the chosen letter.
        const auto block = juce::Rectangle<float> (15.0f, area.getHeight() - 4.0f)
                               .withCentre ({ atB ? slot.getRight() - 7.0f : slot.getX() + 7.0f, area.getCentreY() });
        juce::Path blockPath;
        blockPath.addRoundedRectangle (block, 3.0f);
        juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 3, { 1, 2 }).drawForPath (g, blockPath);
        juce::ColourGradient metal (juce::Colour (0xffeef1f4), block.getX(), block.getY(), juce::Colour (0xff5a6068), block.getX(), block.getBottom(), false);
        metal.addColour (0.5, juce::Colour (0xffa7adb5));
        g.setGradientFill (metal);
        g.fillPath (blockPath);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.strokePath (blockPath, juce::PathStrokeType (0.8f));

        // Three ridges 3 units apart about the middle, each a dark line with a light one just to
        // its right.
        for (int i = -1; i <= 1; ++i)
        {
            const float x = block.getCentreX() + 3.0f * (float) i;
            g.setColour (juce::Colours::black.withAlpha (0.45f));
            g.drawLine (x, block.getY() + 4.0f, x, block.getBottom() - 4.0f, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.5f));
            g.drawLine (x + 1.0f, block.getY() + 4.0f, x + 1.0f, block.getBottom() - 4.0f, 0.6f);
        }
    });
}
}

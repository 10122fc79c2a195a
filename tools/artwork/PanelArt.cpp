/*
 * Draws the two full-window pictures, the main panel and the about box. Each starts from an image
 * made by Drawing::makePanel and is then painted through a Graphics switched to picture units, so
 * one set of coordinates serves both pixel scales. The rectangles below say where the controls
 * will lie, and the legends are printed around them; the controls themselves are not painted here.
 * Later layers cover earlier ones, so surfaces come before the print on them. Both pictures share
 * the logo, which stretches to the area it is given.
 */
#include "PanelArt.h"

#include "ArtworkFonts.h"

namespace PanelArt
{
namespace
{
    // Where the editor places its controls; the legends are printed around these.
    const juce::Rectangle<float> presetField   { 67.0f, 3.0f, 192.0f, 26.0f };
    // The preview's placements repeat these numbers by hand, for example 14, 126, 73, 72 for the
    // rate knob. A control that moves must be changed in both places, or its caption and its
    // picture drift apart.
    const juce::Rectangle<float> rateKnob      { 14.0f, 126.0f, 73.0f, 72.0f };
    const juce::Rectangle<float> levelKnob     { 237.0f, 126.0f, 73.0f, 72.0f };
    const juce::Rectangle<float> depthKnob     { 68.0f, 225.0f, 73.0f, 72.0f };
    const juce::Rectangle<float> mixKnob       { 180.0f, 225.0f, 73.0f, 72.0f };
    const juce::Rectangle<float> typeLever     { 106.0f, 137.0f, 48.0f, 80.0f };
    const juce::Rectangle<float> logoArea      { 15.0f, 383.0f, 109.0f, 58.0f };
    const juce::Rectangle<float> footswitchArea { 222.0f, 354.0f, 90.0f, 99.0f };

    struct ModelLegend
    {
        const char* name;
        juce::Rectangle<float> hitArea;   // the invisible shortcut button over the name
    };

    // Listed from top to bottom. The hit areas also set the height of the lever's ticks, whose
    // centres come out at y 140, 158 and 177.
    const ModelLegend modelLegends[] {
        { "ENSEMBLE",  { 160.0f, 135.0f, 57.0f, 10.0f } },
        { "DIMENSION", { 160.0f, 153.0f, 66.0f, 10.0f } },
        { "TRIBUNAL",  { 160.0f, 172.0f, 54.0f, 10.0f } },
    };

    constexpr float headerHeight = 59.0f;    // file and preset row, then the A/B row
    constexpr float deckTop = 330.0f;         // the footswitch deck below the controls

    // A function, not a constant: a constant at namespace scope would be built before main has
    // loaded the fonts.
    juce::Font captionFont()        { return Drawing::spaced (ArtworkFonts::bold (10.5f), 0.18f); }

    // Prints the caption one unit below the control, in a box 10 units wider on each side so that
    // a word may overhang it. For the rate knob the box starts at x 4, y 199 and is 93 wide.
    void drawKnobCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> knob)
    {
        Drawing::drawLegend (g, text, { knob.getX() - 10.0f, knob.getBottom() + 1.0f, knob.getWidth() + 20.0f, 13.0f },
                             captionFont(), Palette::print);
    }

    void drawHeader (juce::Graphics& g, float width)
    {
        const juce::Rectangle<float> bar (0.0f, 0.0f, width, headerHeight);
        g.setGradientFill ({ juce::Colour (0xff0e1217), 0.0f, 0.0f, juce::Colour (0xff171c24), 0.0f, headerHeight, false });
        g.fillRect (bar);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        // The bar ends at y 59, so the dark line fills the row from 59 and the light one the row
        // from 60, together reading as a groove under the header.
        g.drawHorizontalLine ((int) headerHeight, 0.0f, width);
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.drawHorizontalLine ((int) headerHeight + 1, 0.0f, width);

        const auto legend = Drawing::spaced (ArtworkFonts::bold (8.5f), 0.2f);
        // The two legends flank the A/B row: CHANNEL ends at x 80, short of the switch at 92, and
        // COPY starts at 244, past the copy key that ends at 238.
        Drawing::drawLegend (g, "CHANNEL", { 10.0f, 35.0f, 70.0f, 23.0f }, legend, Palette::printDim, juce::Justification::centredRight);
        Drawing::drawLegend (g, "COPY", { 244.0f, 30.0f, 70.0f, 25.0f }, legend, Palette::printDim, juce::Justification::centredLeft);

        // The light name field, sunk into the bar.
        g.setColour (juce::Colours::black);
        // The black shape stays visible as a one-unit rim, because the glass painted over it is
        // reduced by 1 on each side.
        g.fillRoundedRectangle (presetField, 3.0f);
        const auto glass = presetField.reduced (1.0f);
        g.setGradientFill ({ Palette::field.darker (0.12f), 0.0f, glass.getY(), Palette::field.brighter (0.08f), 0.0f, glass.getBottom(), false });
        g.fillRoundedRectangle (glass, 2.5f);
        // A shadow under the top rim. It reaches full transparency 5 units down and stays so,
        // leaving the rest of the field as painted.
        juce::ColourGradient inner (juce::Colours::black.withAlpha (0.35f), 0.0f, glass.getY(),
                                    juce::Colours::transparentBlack, 0.0f, glass.getY() + 5.0f, false);
        g.setGradientFill (inner);
        g.fillRoundedRectangle (glass, 2.5f);
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        // The outline is grown by half a unit so that its one-unit stroke lies just outside the
        // black rim instead of over it.
        g.drawRoundedRectangle (presetField.expanded (0.5f), 3.5f, 1.0f);
    }

    // Paints the deck from y 330 to the bottom edge, then the ON legend beside the lamp. The
    // legend's box runs from y 361 to 373, so its middle, 367, is 13 below the footswitch
    // picture's top at 354.
    void drawDeck (juce::Graphics& g, juce::Rectangle<float> bounds)
    {
        // The lower step of the enclosure that carries the footswitch, a shade darker than the top.
        const auto deck = bounds.withTop (deckTop);
        // Translucent black, so the panel's own surface still shows through, darkest at the step
        // and lighter towards the bottom.
        g.setGradientFill ({ juce::Colours::black.withAlpha (0.28f), 0.0f, deck.getY(), juce::Colours::black.withAlpha (0.12f), 0.0f, deck.getBottom(), false });
        g.fillRect (deck);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A dark line with a light one directly beneath it gives the step its edge.
        g.fillRect (deck.withHeight (1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.09f));
        g.fillRect (deck.withHeight (1.0f).translated (0.0f, 1.0f));

        // The footswitch's lamp sits 13 pixels into its picture.
        Drawing::drawLegend (g, "ON", { footswitchArea.getCentreX() - 34.0f, footswitchArea.getY() + 7.0f, 22.0f, 12.0f },
                             Drawing::spaced (ArtworkFonts::bold (8.5f), 0.2f), Palette::printDim, juce::Justification::centredRight);
    }

    // The angle is in radians, clockwise from twelve o'clock, and turns the whole cross.
    void drawScrew (juce::Graphics& g, juce::Point<float> centre, float slotAngle)
    {
        const auto head = juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (head.expanded (1.0f).translated (0.0f, 0.7f));
        g.setGradientFill ({ juce::Colour (0xffc7ccd2), head.getX(), head.getY(), juce::Colour (0xff4a4f56), head.getRight(), head.getBottom(), false });
        g.fillEllipse (head);

        // Cross recess.
        g.setColour (juce::Colour (0xff1a1d21));
        // Each stroke joins two opposite points 3 units from the centre, so it is 6 long; the
        // second is a quarter turn from the first.
        for (float a : { slotAngle, slotAngle + juce::MathConstants<float>::halfPi })
            g.drawLine ({ centre.getPointOnCircumference (3.0f, a), centre.getPointOnCircumference (3.0f, a + juce::MathConstants<float>::pi) }, 1.3f);
    }

    // Draws a rule one unit high that fades out at both ends and is strongest, at 0.45 opacity,
    // halfway between x1 and x2.
    void drawHairline (juce::Graphics& g, float x1, float x2, float y)
    {
        juce::ColourGradient fade (Palette::print.withAlpha (0.0f), x1, y, Palette::print.withAlpha (0.0f), x2, y, false);
        fade.addColour (0.5, Palette::print.withAlpha (0.45f));
        g.setGradientFill (fade);
        g.fillRect (x1, y, x2 - x1, 1.0f);
    }

    void drawBrand (juce::Graphics& g)
    {
        const juce::Rectangle<float> row (70.0f, 64.0f, 185.0f, 16.0f);
        const auto font = Drawing::spaced (ArtworkFonts::bold (12.5f), 0.5f);
        Drawing::drawLegend (g, "ORVANE", row, font, Palette::print);

        // Half the measured name plus a gap of 8, taken from the row's centre at x 162.5. If the
        // name measured 80, the rules would run from 74 to 114.5 and from 210.5 to 251. The width
        // has to be measured with the same spaced font that prints the name.
        const float halfText = font.getStringWidthFloat ("ORVANE") * 0.5f + 8.0f;
        drawHairline (g, row.getX() + 4.0f, row.getCentreX() - halfText, row.getCentreY());
        drawHairline (g, row.getCentreX() + halfText, row.getRight() - 4.0f, row.getCentreY());

        Drawing::drawLegend (g, "STEREO BUCKET-BRIGADE CHORUS", row.translated (0.0f, 17.0f).withHeight (10.0f),
                             Drawing::spaced (ArtworkFonts::bold (7.5f), 0.2f), Palette::printDim);
    }

    void drawTypeLegends (juce::Graphics& g)
    {
        // The lever starts lower and is taller than the knobs, so its own rectangle would put TYPE
        // at y 218. Borrowing the rate knob's top and height puts it at 199, in line with RATE and
        // LEVEL.
        drawKnobCaption (g, "TYPE", typeLever.withHeight (rateKnob.getHeight()).withY (rateKnob.getY()));

        // The count is written out, so it has to follow the length of modelLegends.
        for (int i = 0; i < 3; ++i)
        {
            const auto& legend = modelLegends[i];
            const auto font = Drawing::fitted (Drawing::spaced (ArtworkFonts::bold (9.5f), 0.06f), legend.name, legend.hitArea.getWidth());
            // The negative trim adds one unit above the hit area, which lifts the middle of the
            // text box by half a unit.
            Drawing::drawLegend (g, legend.name, legend.hitArea.withTrimmedTop (-1.0f), font, Palette::print, juce::Justification::centredLeft);

            // A short tick from each position of the lever's tip to its name.
            const float y = legend.hitArea.getCentreY();
            g.setColour (Palette::print.withAlpha (0.6f));
            // The lever's right edge is at x 154, so the tick runs from 151 to 157 and stops 3
            // units short of the names at 160.
            g.fillRect (typeLever.getRight() - 3.0f, y - 0.5f, 6.0f, 1.2f);
        }

    }
}

// Draws the logo in a fixed space of 109 x 58 units and maps that onto the area. The panel passes
// exactly that size, so nothing is scaled; the about box passes 174 x 92.6, about 1.6 times in
// both directions. An area of other proportions would distort the lettering.
void drawLogo (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Restores the transform on return; otherwise whatever the caller draws next, such as the
    // panel's screws, would land in the logo's space.
    juce::Graphics::ScopedSaveState state (g);
    // Scaling comes first and the move second, so the area's position is not multiplied by the
    // scale.
    g.addTransform (juce::AffineTransform::scale (area.getWidth() / 109.0f, area.getHeight() / 58.0f)
                        .translated (area.getX(), area.getY()));

    const auto nameFont = Drawing::spaced (ArtworkFonts::bold (19.0f), 0.06f);
    Drawing::drawLegend (g, "VIRELDO", { 0.0f, 2.0f, 109.0f, 22.0f }, nameFont, Palette::print);

    // Two LFO waves a quarter cycle apart: the stereo chorus drawn as a mark.
    for (int voice = 0; voice < 2; ++voice)
    {
        juce::Path wave;
        const float phase = voice == 0 ? 0.0f : juce::MathConstants<float>::halfPi;

        // Steps of 0.5 are exact in binary floating point, so the loop reaches 105 and the
        // equality test below picks out the first point reliably.
        for (float x = 4.0f; x <= 105.0f; x += 0.5f)
        {
            // Two full cycles over the 101 units from x 4 to 105, swinging 3.2 around y 30, which
            // is from 26.8 to 33.2.
            const float y = 30.0f + 3.2f * std::sin (phase + (x - 4.0f) / 101.0f * juce::MathConstants<float>::twoPi * 2.0f);
            if (x == 4.0f) wave.startNewSubPath (x, y); else wave.lineTo (x, y);
        }

        juce::ColourGradient fade (Palette::accent.withAlpha (0.0f), 4.0f, 0.0f, Palette::accent.withAlpha (0.0f), 105.0f, 0.0f, false);
        // Both waves fade in over the first fifth and out over the last. The second is thinner and
        // at 0.55 opacity, so it stays behind the first in weight although it is painted over it.
        fade.addColour (0.2, (voice == 0 ? Palette::accent : Palette::print).withAlpha (voice == 0 ? 1.0f : 0.55f));
        fade.addColour (0.8, (voice == 0 ? Palette::accent : Palette::print).withAlpha (voice == 0 ? 1.0f : 0.55f));
        g.setGradientFill (fade);
        g.strokePath (wave, juce::PathStrokeType (voice == 0 ? 1.7f : 1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    Drawing::drawLegend (g, "TZ7351", { 0.0f, 37.0f, 109.0f, 16.0f },
                         Drawing::spaced (ArtworkFonts::regular (13.0f), 0.42f), Palette::print);
}

// Paints the panel in layers: header and deck first, because their fills would cover any print or
// screw already there. The logo and the lower screws sit on the deck, the upper screws on the
// header.
juce::Image background (const OrvaneArtwork::Picture& picture)
{
    auto image = Drawing::makePanel (picture, 7351);
    const auto bounds = Drawing::unitBounds (picture);

    juce::Graphics g (image);
    // Must come before the first drawing call, since the positions that follow are in picture
    // units, not pixels.
    Drawing::drawInUnits (g);
    drawHeader (g, bounds.getWidth());
    drawDeck (g, bounds);
    drawBrand (g);

    drawKnobCaption (g, "RATE", rateKnob);
    drawKnobCaption (g, "LEVEL", levelKnob);
    drawKnobCaption (g, "DEPTH", depthKnob);
    drawKnobCaption (g, "MIX", mixKnob);
    drawTypeLegends (g);

    drawLogo (g, logoArea);

    // The first entry names std::tuple to give the list its element type; the others are converted
    // to it. The last value turns each screw's cross differently.
    for (auto [x, y, a] : { std::tuple { 9.0f, 43.0f, 0.3f }, { 316.0f, 43.0f, 1.1f }, { 9.0f, 445.0f, 0.7f }, { 316.0f, 445.0f, 0.1f } })
        drawScrew (g, { x, y }, a);

    return image;
}

juce::Image about (const OrvaneArtwork::Picture& picture)
{
    auto image = Drawing::makePanel (picture, 1010);
    const auto bounds = Drawing::unitBounds (picture);

    juce::Graphics g (image);
    Drawing::drawInUnits (g);
    // Centred on y 56, the logo spans about 9.7 to 102.3 and clears the version line at 112.
    drawLogo (g, juce::Rectangle<float> (174.0f, 92.6f).withCentre ({ bounds.getCentreX(), 56.0f }));

    // The version number itself is a label the box lays over this line, from x 150.
    Drawing::drawLegend (g, "Version:", { 40.0f, 112.0f, 106.0f, 16.0f }, ArtworkFonts::regular (13.0f),
                         Palette::printDim, juce::Justification::centredRight);

    drawHairline (g, 30.0f, bounds.getRight() - 30.0f, 146.0f);

    const auto body = ArtworkFonts::regular (12.0f);
    const auto small = ArtworkFonts::regular (10.5f);
    const auto heading = Drawing::spaced (ArtworkFonts::bold (10.0f), 0.25f);
    // The running top of the next line. It is advanced by the line helper and by the gaps after
    // the rules, so the order of the calls below is the layout.
    float y = 160.0f;

    // Captures y by reference and moves it on by the given height, which therefore includes the
    // space after the line. The first three calls take y from 160 to 176, 198 and 228, where the
    // next rule is drawn; changing one height shifts everything printed after it.
    const auto line = [&] (const juce::String& text, const juce::Font& font, juce::Colour colour, float height)
    {
        Drawing::drawLegend (g, text, { 10.0f, y, bounds.getWidth() - 20.0f, height }, font, colour);
        y += height;
    };

    line ("Stereo bucket-brigade chorus", body, Palette::print, 16.0f);
    line ("with three classic chorus circuits", body, Palette::print, 22.0f);
    // The middle dots are two-byte UTF-8, which the plain String constructor does not accept,
    // hence fromUTF8. The space after each escape also matters: a hex escape swallows following
    // hex digits, so a D directly after it would become part of the number.
    line (juce::String::fromUTF8 ("ENSEMBLE  \xc2\xb7  DIMENSION  \xc2\xb7  TRIBUNAL"), heading, Palette::accent, 30.0f);

    drawHairline (g, 30.0f, bounds.getRight() - 30.0f, y);
    y += 16.0f;

    line ("DSP, DESIGN AND ARTWORK", heading, Palette::printDim, 15.0f);
    line ("Orvane", Drawing::spaced (ArtworkFonts::bold (14.0f), 0.3f), Palette::print, 26.0f);
    line ("THANKS TO", heading, Palette::printDim, 15.0f);
    line ("everyone who tested the early builds", body, Palette::print, 16.0f);
    line ("and the makers of JUCE", body, Palette::print, 28.0f);

    drawHairline (g, 30.0f, bounds.getRight() - 30.0f, y);
    y += 14.0f;

    line ("orvane.audio", body, Palette::accent, 16.0f);
    line (juce::String::fromUTF8 ("\xc2\xa9 Orvane. Free software under the GNU GPL v3 or later."), small, Palette::printDim, 16.0f);

    // Placed from the bottom edge rather than from y, so it stays put when lines are added above.
    // The column ends at y 390, and a longer one could run into it.
    Drawing::drawLegend (g, "Click anywhere to close", { 0.0f, bounds.getBottom() - 34.0f, bounds.getWidth(), 16.0f },
                         small, Palette::printDim);
    return image;
}
}

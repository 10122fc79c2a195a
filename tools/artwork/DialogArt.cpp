/*
 * Paints the overlays of the save browser and the alerts at fixed window positions in 1x units, so
 * a change in the window layout has to be repeated here. Each function gets its image from
 * Drawing, opens a context on it, calls drawInUnits once for that context and paints from back to
 * front. Titles, prompt panel and icons start from a transparent picture and leave the rest of it
 * see-through, while the browser panel fills its whole picture.
 */
#include "DialogArt.h"

#include "ArtworkFonts.h"

namespace DialogArt
{
namespace
{
    // Below the title, whose row ends at 40 and whose bar covers 41 to 43.
    constexpr float ruleY = 50.0f;

    // The alerts draw the icon picture 12 pixels down, so the icon shows at about y 126 of the window.
    const juce::Rectangle<float> iconArea { 140.5f, 114.0f, 44.0f, 42.0f };

    // A dark line directly above a light one reads as an engraved groove. The pair takes the two
    // units from y downwards.
    void drawRule (juce::Graphics& g, float x1, float x2, float y)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (x1, y, x2 - x1, 1.0f);
        g.setColour (Palette::print.withAlpha (0.3f));
        g.fillRect (x1, y + 1.0f, x2 - x1, 1.0f);
    }

    // The gradient spans the shape's own bounds, so both colours are reached whatever the shape.
    // The outline comes last, half of it lying outside the shape.
    void fillWithShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour top, juce::Colour bottom)
    {
        const auto box = shape.getBounds();
        juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 4, { 0, 2 }).drawForPath (g, shape);
        g.setGradientFill ({ top, box.getX(), box.getY(), bottom, box.getX(), box.getBottom(), false });
        g.fillPath (shape);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.strokePath (shape, juce::PathStrokeType (1.0f));
    }

    // Strokes the open path twice, first dark and one unit lower, so the white mark seems raised
    // from its disc.
    void drawMark (juce::Graphics& g, const juce::Path& mark, float thickness)
    {
        const juce::PathStrokeType stroke (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.strokePath (mark, stroke, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (juce::Colours::white);
        g.strokePath (mark, stroke);
    }
}

juce::Image browserPanel (const OrvaneArtwork::Picture& picture)
{
    // The panel arrives already grained, so the rule and the well drawn afterwards stay free of
    // noise. The fixed seed repeats the same grain on each run.
    auto image = Drawing::makePanel (picture, 5150);
    const auto bounds = Drawing::unitBounds (picture);

    juce::Graphics g (image);
    Drawing::drawInUnits (g);
    drawRule (g, 12.0f, bounds.getRight() - 12.0f, ruleY);

    // A sunken well behind the file list, one pixel wider than the list on every side.
    Drawing::drawRecess (g, { 11.0f, 58.0f, 302.0f, 277.0f }, 3.0f);
    return image;
}

juce::Image title (const OrvaneArtwork::Picture& picture, const juce::String& caption)
{
    auto image = Drawing::makeBlank (picture);
    juce::Graphics g (image);
    Drawing::drawInUnits (g);
    const auto row = juce::Rectangle<float> (0.0f, 12.0f, (float) picture.width, 28.0f);
    const auto font = Drawing::spaced (ArtworkFonts::bold (19.0f), 0.3f);
    Drawing::drawLegend (g, caption, row, font, Palette::print);

    // A short teal bar under the caption ties it to the logo's colour.
    const float half = font.getStringWidthFloat (caption) * 0.5f;
    // The bar is 35 percent of the caption's width: a caption 200 wide has a half of 100 and gets
    // a bar 70 wide.
    g.setColour (Palette::accent);
    g.fillRoundedRectangle (row.getCentreX() - half * 0.35f, row.getBottom() + 1.0f, half * 0.7f, 2.0f, 1.0f);
    return image;
}

juce::Image promptPanel (const OrvaneArtwork::Picture& picture)
{
    auto image = Drawing::makeBlank (picture);
    const juce::Rectangle<float> square (16.0f, 84.0f, 293.0f, 293.0f);

    {
        // The scope closes this context before addGrain works on the pixels, so that the drawing
        // is finished by then.
        juce::Graphics g (image);
        Drawing::drawInUnits (g);
        juce::Path outline;
        outline.addRoundedRectangle (square, 14.0f);
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 10, { 0, 4 }).drawForPath (g, outline);
        Drawing::drawEnclosure (g, square, 14.0f, true);
    }

    // Three units in, the noise misses the two bevel lines along the straight edges.
    Drawing::addGrain (image, square.toNearestInt().reduced (3), 2, 377);

    // A new context has no scale yet, so it needs its own drawInUnits. The rule goes over the
    // grain.
    juce::Graphics g (image);
    Drawing::drawInUnits (g);
    drawRule (g, square.getX() + 16.0f, square.getRight() - 16.0f, 292.0f);
    return image;
}

juce::Image icon (const OrvaneArtwork::Picture& picture, Icon kind)
{
    auto image = Drawing::makeBlank (picture);
    juce::Graphics g (image);
    Drawing::drawInUnits (g);
    const auto centre = iconArea.getCentre();

    // The warning returns early because its sign is filled, not stroked. Below, whatever is not
    // success gets the red cross, so a new kind would need its own branch.
    if (kind == Icon::warning)
    {
        juce::Path triangle;
        triangle.addTriangle (iconArea.getX(), iconArea.getBottom() - 1.0f,
                              centre.x, iconArea.getY(),
                              iconArea.getRight(), iconArea.getBottom() - 1.0f);
        triangle = triangle.createPathWithRoundedCorners (5.0f);
        fillWithShadow (g, triangle, juce::Colour (0xffffd54a), juce::Colour (0xffe9a619));

        g.setColour (juce::Colour (0xff2a2206));
        // The bar of the exclamation mark covers y 127 to 142 and the dot 145 to 150, inside a
        // triangle that ends at 155.
        g.fillRoundedRectangle (centre.x - 2.2f, iconArea.getY() + 13.0f, 4.4f, 15.0f, 2.2f);
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre ({ centre.x, iconArea.getBottom() - 8.5f }));
        return image;
    }

    // Centred at x 162.5, which is also the middle of the prompt panel's square.
    juce::Path disc;
    disc.addEllipse (juce::Rectangle<float> (41.0f, 41.0f).withCentre (centre));

    juce::Path mark;

    if (kind == Icon::success)
    {
        fillWithShadow (g, disc, juce::Colour (0xff5fd06b), juce::Colour (0xff2a9a3c));
        mark.startNewSubPath (centre.translated (-9.5f, 0.5f));
        mark.lineTo (centre.translated (-2.5f, 7.5f));
        mark.lineTo (centre.translated (10.0f, -7.0f));
    }
    else
    {
        fillWithShadow (g, disc, juce::Colour (0xfff0624f), juce::Colour (0xffbf2a22));
        mark.startNewSubPath (centre.translated (-8.0f, -8.0f));
        mark.lineTo (centre.translated (8.0f, 8.0f));
        // A second subpath lifts the pen, so the cross is two separate strokes without a line
        // joining them.
        mark.startNewSubPath (centre.translated (8.0f, -8.0f));
        mark.lineTo (centre.translated (-8.0f, 8.0f));
    }

    drawMark (g, mark, 4.2f);
    return image;
}
}

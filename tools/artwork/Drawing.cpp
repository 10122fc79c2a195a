/*
 * Holds the pixel scale and the painting steps shared by the artwork. makeBlank sizes an image by
 * the scale and drawInUnits scales a context to match, so painters work in 1x units throughout;
 * makeStrip and makePanel build on both. The scale is one value for the whole program, read when
 * an image is made, a context is set up or grain is added, so it must be set before a picture is
 * begun and stay put until it is done. The parts change the context's colour, fill or font without
 * restoring it.
 */
#include "Drawing.h"

namespace Drawing
{
namespace
{
    int pixelsPerUnit = 1;
}

void setPixelScale (int newPixelsPerUnit)
{
    // Zero and negative scales become 1, so the scale cannot empty a picture.
    pixelsPerUnit = juce::jmax (1, newPixelsPerUnit);
}

int pixelScale()
{
    return pixelsPerUnit;
}

juce::Image makeBlank (const OrvaneArtwork::Picture& picture)
{
    // The last argument clears the image to transparent. Areas no painter touches stay
    // see-through, and addGrain skips them by their zero alpha. A 100 by 40 picture at scale 2
    // becomes 200 by 80 pixels.
    return { juce::Image::ARGB, picture.width * pixelsPerUnit, picture.height * pixelsPerUnit, true };
}

void drawInUnits (juce::Graphics& g)
{
    // The scale is added to the transform already there, so call this once per context: a second
    // call at scale 2 would draw at four times the size.
    g.addTransform (juce::AffineTransform::scale ((float) pixelsPerUnit));
}

juce::Rectangle<float> unitBounds (const OrvaneArtwork::Picture& picture)
{
    return { (float) picture.width, (float) picture.height };
}

// Stacks the frames from top to bottom, frame 0 first. The painter is called before this returns,
// so it may capture the caller's locals by reference.
juce::Image makeStrip (const OrvaneArtwork::Picture& picture, const FramePainter& paintFrame)
{
    auto image = makeBlank (picture);
    juce::Graphics g (image);
    drawInUnits (g);
    const int frameHeight = picture.frameHeight();

    for (int frame = 0; frame < picture.numFrames; ++frame)
    {
        // Undoes the clip and the origin after each frame. Without it the offsets would add up:
        // with frames 30 high, frame 2 would start at 30 + 60 = 90 and not at 60.
        juce::Graphics::ScopedSaveState state (g);
        // Clipping comes before the origin moves, as this rectangle is in strip coordinates. It
        // keeps glows and shadows out of the neighbouring frames.
        g.reduceClipRegion (0, frame * frameHeight, picture.width, frameHeight);
        g.setOrigin (0, frame * frameHeight);
        paintFrame (g, frame, { 0.0f, 0.0f, (float) picture.width, (float) frameHeight });
    }

    return image;
}

juce::Image makePanel (const OrvaneArtwork::Picture& picture, juce::int64 grainSeed)
{
    auto image = makeBlank (picture);

    {
        // The context lives only in this scope, so the metal is fully drawn before the grain is
        // laid over it.
        juce::Graphics g (image);
        drawInUnits (g);
        drawEnclosure (g, unitBounds (picture), 0.0f, true);
    }

    // Shifts the colours by at most 2 levels. Legends belong on top, after this returns.
    addGrain (image, unitBounds (picture).toNearestInt(), 2, grainSeed);
    return image;
}

void drawEnclosure (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool bevel)
{
    g.setGradientFill ({ Palette::enclosureTop, area.getX(), area.getY(),
                         Palette::enclosureBottom, area.getX(), area.getBottom(), false });
    g.fillRoundedRectangle (area, cornerRadius);

    // A broad soft light from the upper left, as on a lit stage.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.06f), area.getX() + area.getWidth() * 0.25f, area.getY(),
                                juce::Colours::transparentWhite, area.getX() + area.getWidth() * 0.9f, area.getBottom(), true);
    // The light is radial, centred on the top edge a quarter of the way across, and its radius is
    // the distance between the two points. For an area of 400 by 300 that runs from 100, 0 to 360,
    // 300, about 397 units.
    g.setGradientFill (sheen);
    g.fillRoundedRectangle (area, cornerRadius);

    if (bevel)
    {
        // A light line on the outermost unit and a dark one on the next. The insets of 0.5 and 1.5
        // are the middles of those lines, which puts their edges on whole units.
        g.setColour (juce::Colours::white.withAlpha (0.13f));
        g.drawRoundedRectangle (area.reduced (0.5f), cornerRadius, 1.0f);
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        // Panels pass a corner radius of 0, which would otherwise become -1 here.
        g.drawRoundedRectangle (area.reduced (1.5f), juce::jmax (0.0f, cornerRadius - 1.0f), 1.0f);
    }
}

juce::Font spaced (const juce::Font& font, float extraKerning)
{
    // The factor is a proportion of the font's height, so 0.12 at height 10 adds 1.2 units per
    // letter.
    return font.withExtraKerningFactor (extraKerning);
}

juce::Font fitted (const juce::Font& font, const juce::String& text, float maxWidth)
{
    const float width = font.getStringWidthFloat (text);
    // Narrows the letters and keeps their height: text 80 wide in 60 units gets its horizontal
    // scale multiplied by 0.75. Text that fits is not widened. The test also keeps empty text,
    // with width 0, away from the division, provided maxWidth is not negative.
    return width <= maxWidth ? font : font.withHorizontalScale (font.getHorizontalScale() * maxWidth / width);
}

void drawLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                 const juce::Font& font, juce::Colour colour, juce::Justification justification)
{
    // Font and position are the same for both passes; the dark copy goes first, one unit lower, so
    // the coloured text covers most of it. Too long a text gets no ellipsis, so captions of
    // uncertain width should go through fitted beforehand.
    g.setFont (font);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawText (text, area.translated (0.0f, 1.0f), justification, false);
    g.setColour (colour);
    g.drawText (text, area, justification, false);
}

void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool pressed)
{
    juce::Path body;
    body.addRoundedRectangle (area, cornerRadius);

    // A pressed cap casts no shadow, which makes it look level with the panel.
    if (! pressed)
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 3, { 0, 1 }).drawForPath (g, body);

    // Dark rim first, the cap face inside it.
    g.setColour (juce::Colour (0xff07090c));
    g.fillPath (body);

    // The rim shows one unit wide around a released face. Pressed, the face drops by half a unit,
    // leaving 1.5 of rim above and 0.5 below.
    const auto face = area.reduced (1.0f).translated (0.0f, pressed ? 0.5f : 0.0f);
    // Pressing swaps the two gradient colours, so the face turns from raised to hollow, and
    // darkens both.
    const auto top = pressed ? Palette::capBottom.darker (0.2f) : Palette::capTop;
    const auto bottom = pressed ? Palette::capTop.darker (0.35f) : Palette::capBottom;
    g.setGradientFill ({ top, face.getX(), face.getY(), bottom, face.getX(), face.getBottom(), false });
    g.fillRoundedRectangle (face, cornerRadius - 1.0f);

    // Light catches the upper edge of a raised cap; a pressed one is shaded from above instead.
    g.setColour (pressed ? juce::Colours::black.withAlpha (0.45f) : juce::Colours::white.withAlpha (0.16f));
    // Shortened by the corner radius at both ends to stay on the straight part of the edge.
    g.drawLine (face.getX() + cornerRadius, face.getY() + 0.5f, face.getRight() - cornerRadius, face.getY() + 0.5f, 1.0f);
}

void drawLamp (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit)
{
    // Layers go from back to front: halo, bezel, dark ring, lens, reflection. A radius of 4.5
    // gives a bezel of 6.1 and a halo of 15.3, so a caller has to leave room for the halo or
    // accept that it is clipped.
    const float bezel = radius + 1.6f;

    if (lit)
    {
        const float glow = radius * 3.4f;
        juce::ColourGradient halo (Palette::lampLit.withAlpha (0.55f), centre.x, centre.y,
                                   Palette::lampLit.withAlpha (0.0f), centre.x + glow, centre.y, true);
        // The colour fades to nothing just at the edge of the ellipse, so the halo has no visible
        // border.
        halo.addColour (0.35, Palette::lampLit.withAlpha (0.25f));
        g.setGradientFill (halo);
        g.fillEllipse (juce::Rectangle<float> (glow * 2.0f, glow * 2.0f).withCentre (centre));
    }

    // Covers the middle of the halo, so the glow shows only outside the bezel.
    g.setGradientFill ({ juce::Colour (0xffd9dde2), centre.x, centre.y - bezel,
                         juce::Colour (0xff4a4f57), centre.x, centre.y + bezel, false });
    g.fillEllipse (juce::Rectangle<float> (bezel * 2.0f, bezel * 2.0f).withCentre (centre));
    g.setColour (juce::Colour (0xff0a0c0f));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f + 0.8f, radius * 2.0f + 0.8f).withCentre (centre));

    const auto lens = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

    // Both branches only choose the fill; the lens is painted once after them.
    if (lit)
    {
        juce::ColourGradient core (Palette::lampCore, centre.x, centre.y,
                                   Palette::lampLit, centre.x + radius, centre.y, true);
        core.addColour (0.45, Palette::lampLit.brighter (0.5f));
        g.setGradientFill (core);
    }
    else
    {
        g.setGradientFill ({ Palette::lampDark.brighter (0.35f), centre.x, centre.y - radius,
                             Palette::lampDark.darker (0.6f), centre.x, centre.y + radius, false });
    }

    g.fillEllipse (lens);

    // The glass reflects the room light in its upper left.
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.65f : 0.35f));
    g.fillEllipse (juce::Rectangle<float> (radius * 0.7f, radius * 0.5f)
                       .withCentre (centre.translated (-radius * 0.32f, -radius * 0.42f)));
}

void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    g.setColour (Palette::recess);
    g.fillRoundedRectangle (area, cornerRadius);

    // Shadow along the upper inside edge, a thin highlight on the lower outside edge.
    juce::ColourGradient inner (juce::Colours::black.withAlpha (0.6f), area.getX(), area.getY(),
                                juce::Colours::transparentBlack, area.getX(), area.getY() + juce::jmin (6.0f, area.getHeight() * 0.5f), false);
    // The shadow ends after 6 units, or halfway down a slot lower than 12. Beyond that point the
    // gradient stays transparent.
    g.setGradientFill (inner);
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // Expanded by half a unit, this outline covers the unit just outside the area, so a recess
    // needs that much space around it.
    g.drawRoundedRectangle (area.expanded (0.5f), cornerRadius + 0.5f, 1.0f);
}

juce::Path triangle (juce::Rectangle<float> area, bool pointsRight)
{
    // The tip lies halfway along one side and the opposite side is the base, so the triangle fills
    // the area exactly and centring the area centres the arrow.
    juce::Path p;

    if (pointsRight)
        p.addTriangle (area.getTopLeft(), { area.getRight(), area.getCentreY() }, area.getBottomLeft());
    else
        p.addTriangle (area.getTopRight(), { area.getX(), area.getCentreY() }, area.getBottomRight());

    return p;
}

void drawWasher (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    juce::Path washer;
    washer.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    // The blur grows with the washer: a radius of 31 gives 6.2, rounded to 6.
    juce::DropShadow (juce::Colours::black.withAlpha (0.8f), juce::roundToInt (radius * 0.2f), { 1, 2 }).drawForPath (g, washer);
    g.setGradientFill ({ juce::Colour (0xff464c54), centre.x, centre.y - radius, juce::Colour (0xff121417), centre.x, centre.y + radius, false });
    g.fillPath (washer);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (washer, juce::PathStrokeType (1.0f));
}

void drawHexNut (juce::Graphics& g, juce::Point<float> centre, float radius, float rotation)
{
    juce::Path nut;
    // The radius runs to the corners, and the flats lie at about 0.87 of it. The rotation is in
    // radians, with a corner pointing up at 0. The gradient ignores it, so the light stays in
    // place on a turned nut.
    nut.addPolygon (centre, 6, radius, rotation);
    juce::ColourGradient chrome (juce::Colour (0xfff2f4f7), centre.x - radius * 0.7f, centre.y - radius * 0.85f,
                                 juce::Colour (0xff4d535a), centre.x + radius * 0.7f, centre.y + radius * 0.9f, false);
    chrome.addColour (0.45, juce::Colour (0xffa9afb6));
    chrome.addColour (0.6, juce::Colour (0xff858b93));
    g.setGradientFill (chrome);
    g.fillPath (nut);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.strokePath (nut, juce::PathStrokeType (0.9f));
}

void drawBall (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    // The bright spot sits up and left of the centre. The gradient reaches about 1.84 radii from
    // there and the far edge of the ball only 1.57, so the ball ends shortly before the darkest
    // colour.
    juce::ColourGradient metal (juce::Colours::white, centre.x - radius * 0.35f, centre.y - radius * 0.45f,
                                juce::Colour (0xff2b2f35), centre.x + radius * 0.9f, centre.y + radius * 0.9f, true);
    metal.addColour (0.3, juce::Colour (0xffc9ced5));
    metal.addColour (0.75, juce::Colour (0xff676d76));
    g.setGradientFill (metal);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre), 0.7f);
}

void addGrain (juce::Image& image, juce::Rectangle<int> area, int amount, juce::int64 seed)
{
    juce::Random random (seed);
    // From here on the area is in pixels and must lie within the image. At scale 2 a side of 293
    // units becomes 586 pixels, and the grains are half as large in units.
    area = area * pixelsPerUnit;
    juce::Image::BitmapData pixels (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                    juce::Image::BitmapData::readWrite);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);

            // Skipped pixels draw no random number, so the pattern depends on the painted shape as
            // well as on the seed.
            if (c.getAlpha() == 0)
                continue;

            // An amount of 2 gives nextInt (5) - 2, from -2 to 2. The one delta serves red, green
            // and blue, so the grain changes the brightness and hardly the hue.
            const int delta = random.nextInt (2 * amount + 1) - amount;
            // The limit comes before the cast, as 1 - 2 would otherwise wrap round to 255.
            const auto shift = [delta] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + delta); };
            pixels.setPixelColour (x, y, juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
        }
    }
}
}

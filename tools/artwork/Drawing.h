#pragma once

#include "gui/controls/OrvaneArtwork.h"

#include <functional>

/** The shared look of the artwork: one palette and the few parts every picture is built from
    (the powder-coated enclosure, printed legends, key caps, lamps). */
namespace Palette
{
    const juce::Colour enclosureTop    { 0xff26303c };
    const juce::Colour enclosureBottom { 0xff151b23 };
    const juce::Colour recess          { 0xff0b0f14 };
    const juce::Colour print           { 0xffeee5cc };   // warm cream legends
    const juce::Colour printDim        { 0xff9c9685 };
    const juce::Colour accent          { 0xff3fc9bd };   // teal of the logo wave
    const juce::Colour capTop          { 0xff3d434c };
    const juce::Colour capBottom       { 0xff22262c };
    const juce::Colour lampLit         { 0xffff3b22 };
    const juce::Colour lampCore        { 0xffffe2c4 };
    const juce::Colour lampDark        { 0xff3e1410 };
    const juce::Colour field           { 0xffd9d3bf };   // preset name field, black text on it
    const juce::Colour shadow          { 0xff000000 };
}

namespace Drawing
{
    /** Pixels per unit of the pictures being drawn: 1 for the embedded pictures, 2 for their
        double-size twins. Every painter draws in 1x units; only the pixel grid under it changes,
        chosen here and in the two helpers below. */
    void setPixelScale (int pixelsPerUnit);
    int pixelScale();

    /** A transparent picture of the picture's size at the current pixel scale. */
    juce::Image makeBlank (const OrvaneArtwork::Picture& picture);

    /** Makes a fresh context on a picture from makeBlank draw in 1x units. */
    void drawInUnits (juce::Graphics& g);

    /** The picture's area in 1x units. */
    juce::Rectangle<float> unitBounds (const OrvaneArtwork::Picture& picture);

    using FramePainter = std::function<void (juce::Graphics&, int frameIndex, juce::Rectangle<float> frame)>;

    /** A transparent picture of the given size; each frame painted in its own coordinates
        (top-left 0, 0) and clipped to itself. */
    juce::Image makeStrip (const OrvaneArtwork::Picture& picture, const FramePainter& paintFrame);

    /** A whole-window picture of the enclosure's metal, grained, ready for its legends. */
    juce::Image makePanel (const OrvaneArtwork::Picture& picture, juce::int64 grainSeed);

    /** The dark powder-coated metal of the enclosure, with a faint grain and a bevelled edge. */
    void drawEnclosure (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool bevel);

    /** A printed legend: text with a faint dark edge under it, as screen print on metal. */
    void drawLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                     const juce::Font& font, juce::Colour colour,
                     juce::Justification justification = juce::Justification::centred);

    /** The font with its letters spaced apart for engraved-style captions. */
    juce::Font spaced (const juce::Font& font, float extraKerning);

    /** Widest font up to maxHeight whose text fits the width. */
    juce::Font fitted (const juce::Font& font, const juce::String& text, float maxWidth);

    /** A graphite key cap; pressed caps sit lower and darker. */
    void drawKeyCap (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, bool pressed);

    /** A lamp in a chrome bezel; a lit one glows beyond its bezel. */
    void drawLamp (juce::Graphics& g, juce::Point<float> centre, float radius, bool lit);

    /** A recessed, shadowed slot for a lever or a slide. */
    void drawRecess (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

    /** A right-pointing triangle, the arrow of the copy and step captions. */
    juce::Path triangle (juce::Rectangle<float> area, bool pointsRight);

    /** A dark washer under a switch, casting its shadow on the panel. */
    void drawWasher (juce::Graphics& g, juce::Point<float> centre, float radius);

    /** A chrome hex nut lit from the upper left. */
    void drawHexNut (juce::Graphics& g, juce::Point<float> centre, float radius, float rotation);

    /** Fills a circle as a polished metal ball lit from the upper left. */
    void drawBall (juce::Graphics& g, juce::Point<float> centre, float radius);

    /** Fine noise so large flat areas look like a surface and not like a fill; the area in 1x units,
        the noise per pixel. */
    void addGrain (juce::Image& image, juce::Rectangle<int> area, int amount, juce::int64 seed);
}

#pragma once

#include "Measurements.h"

#include <juce_graphics/juce_graphics.h>

/** A line chart drawn with JUCE's Graphics into a PNG: axes, grid, labelled ticks, one coloured
    line per series and a legend. Drawn at twice the printed size so it stays sharp on paper. */
struct PlotImage
{
    juce::String title, xLabel, yLabel;
    bool logX = false;
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    std::vector<Measurements::Series> series;

    /** Fits the y range around the data with a margin, on whole steps of `step`. */
    void fitY (double step, double minimumSpan);

    juce::Image draw (int width, int height) const;

    /** Draws and writes a PNG; false when the file cannot be written. */
    bool writePng (const juce::File& file, int width = 1400, int height = 620) const;
};

/*
 * Turns the series of a PlotImage into a finished chart. The caller fills in the series and the
 * axis ranges, with fitY as an optional step once the series are there, and writePng then calls
 * draw and encodes the result. Within draw, two mappings from data to pixels place the grid, the
 * tick labels and the curves alike, so these cannot drift apart. Later drawing covers earlier:
 * grid, frame, axis labels, curves, legend.
 */
#include "PlotImage.h"

#include "ArtworkFonts.h"

#include <cmath>

namespace
{
    const juce::Colour ink (0xff202428), grid (0xffd8dde2), paper (juce::Colours::white);
    const juce::Colour lineColours[] { juce::Colour (0xff1f6fb4), juce::Colour (0xffd9531e), juce::Colour (0xff2e9e4f),
                                       juce::Colour (0xff8e44ad) };

    juce::String tickText (double value, bool logX)
    {
        if (logX && value >= 1000.0)
            return juce::String (value / 1000.0) + "k";

        // Ticks are built by repeated addition, so a value within 1.0e-9 of a whole number counts
        // as whole: 3 is shown as "3", 2.5 as "2.5".
        return std::abs (value - std::round (value)) < 1.0e-9 ? juce::String ((int) std::round (value)) : juce::String (value, 1);
    }

    // Picks the smallest round step that is at least a sixth of the span, which gives seven ticks
    // at most. For -40 to 15 the rough step is 9.17 and the magnitude 1, so the factor 10 wins and
    // the ticks run from -40 to 10 in tens. high must be greater than low, or the logarithm has no
    // usable value.
    std::vector<double> linearTicks (double low, double high)
    {
        const double span = high - low;
        const double rough = span / 6.0;
        const double magnitude = std::pow (10.0, std::floor (std::log10 (rough)));
        double step = magnitude;
        for (double factor : { 1.0, 2.0, 2.5, 5.0, 10.0 })
            if (magnitude * factor >= rough) { step = magnitude * factor; break; }

        std::vector<double> ticks;
        // The small tolerances keep a tick that lies right on either end of the range despite
        // rounding, and a tiny remainder near zero becomes exactly 0.
        for (double t = std::ceil (low / step - 1.0e-9) * step; t <= high + 1.0e-9; t += step)
            ticks.push_back (std::abs (t) < 1.0e-12 ? 0.0 : t);

        return ticks;
    }
}

// Example with step 1 and minimumSpan 4: data from 3.2 to 5.6 has its middle at 4.4 and a half
// span of 2.5, so 1.9 to 6.9 widens to 1 to 7. Without any data the start values cancel out and
// the range is centred on zero. step must be above zero.
void PlotImage::fitY (double step, double minimumSpan)
{
    double low = 1.0e300, high = -1.0e300;
    for (const auto& s : series)
        for (auto v : s.y)
        {
            low = std::min (low, v);
            high = std::max (high, v);
        }

    const double middle = 0.5 * (low + high);
    const double halfSpan = 0.5 * std::max (minimumSpan, high - low) + 0.5 * step;
    yMin = std::floor ((middle - halfSpan) / step) * step;
    yMax = std::ceil ((middle + halfSpan) / step) * step;
}

juce::Image PlotImage::draw (int width, int height) const
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (paper);

    // All sizes are laid out for a width of 1400 and scale with the width alone; a different
    // height only stretches or shrinks the plot area.
    const float scale = (float) width / 1400.0f;
    const float top = (series.size() > 1 ? 104.0f : 70.0f) * scale;
    const juce::Rectangle<float> area (110.0f * scale, top, (float) width - 150.0f * scale, (float) height - top - 90.0f * scale);

    // The log scale needs xMin above zero. From 20 to 20000, a value of 200 lands a third of the
    // way across.
    const auto toX = [&] (double x)
    {
        const double t = logX ? std::log (x / xMin) / std::log (xMax / xMin) : (x - xMin) / (xMax - xMin);
        return area.getX() + (float) t * area.getWidth();
    };
    // Measured up from the bottom edge, because pixel rows count downwards.
    const auto toY = [&] (double y) { return area.getBottom() - (float) ((y - yMin) / (yMax - yMin)) * area.getHeight(); };

    // Grid and ticks.
    std::vector<double> xTicks;
    if (logX)
    {
        // Ticks at 1, 2 and 5 times each power of ten, starting at 10; 20 to 20000 gives ten of
        // them, from 20 to 20k.
        for (double decade = 10.0; decade <= xMax; decade *= 10.0)
            for (double m : { 1.0, 2.0, 5.0 })
                if (decade * m >= xMin - 1.0e-9 && decade * m <= xMax + 1.0e-9)
                    xTicks.push_back (decade * m);
    }
    else
    {
        xTicks = linearTicks (xMin, xMax);
    }

    g.setFont (ArtworkFonts::regular (22.0f * scale));

    for (auto x : xTicks)
    {
        g.setColour (grid);
        g.drawVerticalLine ((int) toX (x), area.getY(), area.getBottom());
        g.setColour (ink);
        g.drawText (tickText (x, logX), juce::Rectangle<float> (toX (x) - 50.0f * scale, area.getBottom() + 8.0f * scale, 100.0f * scale, 28.0f * scale),
                    juce::Justification::centredTop);
    }

    for (auto y : linearTicks (yMin, yMax))
    {
        g.setColour (grid);
        g.drawHorizontalLine ((int) toY (y), area.getX(), area.getRight());
        g.setColour (ink);
        g.drawText (tickText (y, false), juce::Rectangle<float> (0.0f, toY (y) - 14.0f * scale, area.getX() - 12.0f * scale, 28.0f * scale),
                    juce::Justification::centredRight);
    }

    g.setColour (ink);
    g.drawRect (area, 2.0f * scale);

    // Labels.
    g.setFont (ArtworkFonts::bold (28.0f * scale));
    g.drawText (title, juce::Rectangle<float> (area.getX(), 12.0f * scale, area.getWidth(), 40.0f * scale), juce::Justification::centredLeft);
    g.setFont (ArtworkFonts::regular (24.0f * scale));
    g.drawText (xLabel, juce::Rectangle<float> (area.getX(), area.getBottom() + 44.0f * scale, area.getWidth(), 32.0f * scale),
                juce::Justification::centred);

    {
        juce::Graphics::ScopedSaveState state (g);
        const auto centre = juce::Point<float> (28.0f * scale, area.getCentreY());
        // The text is laid out level around centre and turned a quarter to read upwards, so the
        // 500 wide box runs along the y axis. The saved state undoes the rotation for what
        // follows.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
        g.drawText (yLabel, juce::Rectangle<float> (centre.x - 250.0f * scale, centre.y - 16.0f * scale, 500.0f * scale, 32.0f * scale),
                    juce::Justification::centred);
    }

    // Lines, clipped to the plot area.
    {
        juce::Graphics::ScopedSaveState state (g);
        // Values outside yMin to yMax still map to points beyond the frame; without the clip their
        // lines would run across the labels.
        g.reduceClipRegion (area.toNearestInt());

        for (size_t i = 0; i < series.size(); ++i)
        {
            juce::Path path;
            const auto& s = series[i];
            for (size_t k = 0; k < s.x.size(); ++k)
            {
                const juce::Point<float> point (toX (s.x[k]), toY (s.y[k]));
                if (k == 0) path.startNewSubPath (point);
                else        path.lineTo (point);
            }

            // Colours repeat after four series. The legend uses the same index, so each entry
            // matches its curve.
            g.setColour (lineColours[i % std::size (lineColours)]);
            g.strokePath (path, juce::PathStrokeType (3.5f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // Legend, under the title.
    if (series.size() > 1)
    {
        g.setFont (ArtworkFonts::regular (22.0f * scale));
        float x = area.getX();
        for (size_t i = 0; i < series.size(); ++i)
        {
            g.setColour (lineColours[i % std::size (lineColours)]);
            g.fillRect (juce::Rectangle<float> (x, 71.0f * scale, 32.0f * scale, 5.0f * scale));
            x += 42.0f * scale;

            // Measured with the font set above, so that call has to come first. The extra 4 units
            // leave room for rounding, so the label is not cut short.
            const float textWidth = g.getCurrentFont().getStringWidthFloat (series[i].label) + 4.0f * scale;
            g.setColour (ink);
            g.drawText (series[i].label, juce::Rectangle<float> (x, 58.0f * scale, textWidth, 30.0f * scale), juce::Justification::centredLeft);
            x += textWidth + 36.0f * scale;
        }
    }

    return image;
}

bool PlotImage::writePng (const juce::File& file, int width, int height) const
{
    // FileOutputStream appends to an existing file, so an old image has to go first or the new one
    // would land behind it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    // The chart is drawn only once the file is known to be open.
    return out.openedOk() && png.writeImageToStream (draw (width, height), out);
}

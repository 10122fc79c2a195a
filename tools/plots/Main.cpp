// vireldo-plots: draws the manual's plots from the product's own code into a folder:
// response-type<N>.png (frequency response at Mix 0 and of the chorus path) and sweep-type<N>.png (delay sweep over
// time) for each of the three models, and note-values.md, the tempo-sync table as Markdown.
//
//   vireldo-plots <folder>

#include "ArtworkFonts.h"
#include "PlotImage.h"

#include <juce_events/juce_events.h>

#include "dsp/TempoSync.h"

#include <iostream>

namespace
{
    const char* const modelNames[] { "", "Type 1, Ensemble", "Type 2, Dimension", "Type 3, Tribunal" };

    /** The sweep shown: half a cycle a second, half the depth, stereo on, two whole cycles. */
    constexpr double sweepRateHz = 0.5, sweepDepth = 5.0, sweepSeconds = 4.0;

    /** "1/8D" -> "dotted eighth", "1/4T" -> "quarter triplet", "4/1" -> "4 whole notes". */
    juce::String noteName (const juce::String& text)
    {
        const bool dotted = text.endsWith ("D"), triplet = text.endsWith ("T");
        const auto count = text.upToFirstOccurrenceOf ("/", false, false).getIntValue();
        const auto division = text.fromFirstOccurrenceOf ("/", false, false).getIntValue();

        if (division == 1)
            return count == 1 ? juce::String ("whole note") : juce::String (count) + " whole notes";

        const char* names[] { "", "", "half", "", "quarter", "", "", "", "eighth", "", "", "", "", "", "", "", "sixteenth" };
        const juce::String name = division == 32 ? "thirty-second" : names[juce::jlimit (0, 16, division)];
        return (dotted ? "dotted " : "") + name + (triplet ? " triplet" : "");
    }

    /** Up to four decimals, without trailing zeros. */
    juce::String decimal (double value)
    {
        auto text = juce::String (value, 4);
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

        return text;
    }

    /** The rate-sync knob's 19 note values with their length and the LFO rate at two tempi. */
    juce::String noteValueTable()
    {
        juce::String table;
        table << "| Step | Shown | Note value | Length (beats) | LFO rate at 120 BPM | at 90 BPM |\n"
              << "|----:|:------|:------------------|---------:|-----------:|----------:|\n";

        for (int n = 0; n < TempoSync::numNoteValues; ++n)
        {
            const juce::String text (TempoSync::noteText (n));
            const float value = (float) n / 18.0f;
                table << "| " << (n + 1) << " | " << text << " | " << noteName (text)
                  << " | " << decimal (TempoSync::noteLengthInEighths (value) * 0.5f)
                  << " | " << decimal (TempoSync::syncedRateHz (value, 120.0f)) << " Hz"
                  << " | " << decimal (TempoSync::syncedRateHz (value, 90.0f)) << " Hz |\n";
        }

        return table;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    if (argc != 2)
    {
        std::cerr << "usage: vireldo-plots <folder>" << std::endl;
        return 2;
    }

    if (! ArtworkFonts::load())
        return 1;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (folder.createDirectory().failed())
    {
        std::cerr << "vireldo-plots: cannot create " << folder.getFullPathName() << std::endl;
        return 1;
    }

    for (int type = 1; type <= 3; ++type)
    {
        PlotImage response;
        response.title = juce::String (modelNames[type]) + ": frequency response";
        response.xLabel = "frequency (Hz)";
        response.yLabel = "gain (dB)";
        response.logX = true;
        response.xMin = 20.0;
        response.xMax = 20000.0;
        response.series.push_back (Measurements::frequencyResponse (type, 0.0));
        response.series.push_back (Measurements::frequencyResponse (type, 10.0));
        // Fixed, so the three models compare at a glance; the chorus path's far top end falls off the bottom.
        response.yMin = -40.0;
        response.yMax = 15.0;

        PlotImage sweep;
        sweep.title = juce::String (modelNames[type]) + ": delay sweep (0.5 Hz, Depth 5, Stereo on)";
        sweep.xLabel = "time (s)";
        sweep.yLabel = "delay (ms)";
        sweep.xMin = 0.0;
        sweep.xMax = sweepSeconds;
        sweep.series = Measurements::delaySweep (type, sweepRateHz, sweepDepth, sweepSeconds);
        sweep.fitY (1.0, 4.0);

        const auto responseFile = folder.getChildFile ("response-type" + juce::String (type) + ".png");
        const auto sweepFile = folder.getChildFile ("sweep-type" + juce::String (type) + ".png");

        if (! response.writePng (responseFile) || ! sweep.writePng (sweepFile))
        {
            std::cerr << "vireldo-plots: cannot write into " << folder.getFullPathName() << std::endl;
            return 1;
        }
    }

    if (! folder.getChildFile ("note-values.md").replaceWithText (noteValueTable()))
    {
        std::cerr << "vireldo-plots: cannot write into " << folder.getFullPathName() << std::endl;
        return 1;
    }

    return 0;
}

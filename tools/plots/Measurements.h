#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** What the manual's plots show, measured on the product's own code: the processor's frequency
    response with the Mix knob at 0 (what each model does to the dry sound) and at 10 with the
    depth at 0 (the chorus path alone: the bucket-brigade filters), and the delay each of a
    model's lines reads at over time (the sweep the LFO drives). */
namespace Measurements
{
    struct Series
    {
        juce::String label;
        std::vector<double> x, y;
    };

    /** Gain in dB of the left output at log-spaced frequencies from 20 Hz to 20 kHz with the Mix
        knob at `mix` (0 .. 10) and Depth 0, measured with steady sine tones at -12 dBFS at 48 kHz
        (the compander makes the chorus path level-dependent, so tones rather than an impulse).
        type is 1, 2 or 3. */
    Series frequencyResponse (int type, double mix);

    /** Delay in ms of each line that moves (lines that sweep in step are shown once), sampled every
        millisecond over `seconds`, with the given rate, depth (0 .. 10) and stereo on. */
    std::vector<Series> delaySweep (int type, double rateHz, double depth, double seconds);
}

// Cost of one stereo sample frame through each kind of DSP block, as the models call them.
#include "dsp/Compressor.h"
#include "dsp/Expander.h"
#include "dsp/ModulatingDelayLine.h"
#include "dsp/SZBase.h"
#include "dsp/WavetableTriChorusOsc.h"
#include "dsp/WavetableTriangleOsc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 512;

// The frequencies are in radians per sample, so the signal is independent of the sample rate. Its
// magnitude stays within 0.4.
std::vector<double> testInput()
{
    std::vector<double> x (blockSize);

    for (int n = 0; n < blockSize; ++n)
        x[(size_t) n] = 0.3 * std::sin (0.05 * n) + 0.1 * std::sin (0.31 * n);

    return x;
}

/** Runs one block of stereo frames through process per iteration; reports the time per block. */
template <typename Process>
void runBlocks (benchmark::State& state, Process&& process)
{
    const auto input = testInput();

    for (auto _ : state)
    {
        for (int n = 0; n < blockSize; ++n)
        {
            // A fresh frame is built each time, so output never feeds back into the input. The
            // right lane is the left one negated: equal magnitude, opposite sign.
            StereoSample s { input[(size_t) n], -input[(size_t) n] };
            process (s);
            // Forces each processed frame to be treated as used, so the compiler cannot drop the
            // work.
            benchmark::DoNotOptimize (s);
        }
    }

    // Items are stereo frames: a block taking 10 microseconds shows as 51.2 million items per
    // second.
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void fourthOrderSection (benchmark::State& state)
{
    SZBase4s section;
    section.setSampleRate (sampleRate);
    const double den[] { 1, 0.0037241, 1.63467e-7, 3.7072002e-12, 4.197006e-17 };
    const double num[] { 0, 0.0033, 0, 0, 0 };
    // The coefficients are set once, before the loop, so only the per-sample filtering is timed.
    section.setAnalogCoefficients (den, num);
    runBlocks (state, [&] (StereoSample& s) { section.processPair (s); });
}

void modulatedDelayLine (benchmark::State& state)
{
    ModulatingDelayLine left, right;
    WavetableTriangleOsc lfo;
    lfo.setSampleRate (sampleRate);
    lfo.setFrequency (0.5f);
    // Derived values are recomputed from the current settings, so this follows both setters.
    lfo.update();
    lfo.snapRate();

    for (auto* line : { &left, &right })
    {
        line->setSampleRate (sampleRate);
        line->setDelay (7.0f);
        line->setDepth (2.0f);
        line->snapToTargets();
    }

    runBlocks (state, [&] (StereoSample& s) {
        float m0, m1;
        // The oscillator tick is included in the measured time; it supplies a separate modulation
        // value for each line.
        lfo.tickPair (m0, m1);
        ModulatingDelayLine::processEach (left, right, s, m0, m1);
    });
}

// Both lines share one modulation value here, and a plain ramp replaces the oscillator, leaving
// little besides the delay lines in the timing.
void modulatedDelayLinesInStep (benchmark::State& state)
{
    ModulatingDelayLine left, right;

    for (auto* line : { &left, &right })
    {
        line->setSampleRate (sampleRate);
        line->setDelay (7.0f);
        line->setDepth (2.0f);
        line->snapToTargets();
    }

    float m = 0.0f;
    runBlocks (state, [&] (StereoSample& s) {
        // Climbs from 0 to about 1 in roughly 10000 frames, then restarts. Being captured by
        // reference, it continues across blocks, about 20 per sweep.
        m = m < 1.0f ? m + 1.0e-4f : 0.0f;
        ModulatingDelayLine::processInStep (left, right, s, m);
    });
}

template <typename Stage>
void companderStage (benchmark::State& state)
{
    Stage stage;
    stage.setSampleRate (sampleRate);
    // Without this the detector would not take on the corner for its capacitance at this sample
    // rate.
    stage.update();
    runBlocks (state, [&] (StereoSample& s) { stage.processPair (s); });
}

void triangleOscillatorTick (benchmark::State& state)
{
    WavetableTriangleOsc osc;
    osc.setSampleRate (sampleRate);
    osc.setFrequency (1.0f);
    osc.update();
    runBlocks (state, [&] (StereoSample& s) {
        float a, b;
        osc.tickPair (a, b);
        // Adding the outputs to the frame makes them count as used, so the tick cannot be
        // optimised away.
        s[0] += a;
        s[1] += b;
    });
}

void threePhaseOscillatorTick (benchmark::State& state)
{
    WavetableTriChorusOsc osc;
    osc.setSampleRate (sampleRate);
    osc.setFrequency (1.0f);
    osc.update();
    runBlocks (state, [&] (StereoSample& s) {
        float a, b, c;
        osc.tickTriple (a, b, c);
        // Three phases go into two lanes, so a and c share the left one and all three outputs are
        // consumed.
        s[0] += a + c;
        s[1] += b;
    });
}
}

// Reported times are per block of 512 frames; divide by 512 for the cost of one frame.
BENCHMARK (fourthOrderSection);
BENCHMARK (modulatedDelayLine);
BENCHMARK (modulatedDelayLinesInStep);
BENCHMARK (companderStage<Compressor>)->Name ("compressor");
BENCHMARK (companderStage<Expander>)->Name ("expander");
BENCHMARK (triangleOscillatorTick);
BENCHMARK (threePhaseOscillatorTick);

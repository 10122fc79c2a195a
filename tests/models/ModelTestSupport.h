#pragma once

#include "dsp/models/CE2Chorus.h"
#include "dsp/models/DimensionCChorus.h"
#include "dsp/models/TriChorus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace ModelTest
{
using Settings = std::initializer_list<std::pair<int, float>>;

/** Prepares a model the way the processor does: rate, block size, reset, parameters, prepare. */
inline void prepareModel (ChorusModel& model, float sampleRate, Settings settings = {})
{
    model.setSampleRate (sampleRate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (ModelParameterTable::bypass, 1.0f);

    for (auto [index, value] : settings)
        model.setParameter (index, value);

    model.prepare();
}

inline std::vector<float> sine (double hz, double sampleRate, int length, double amplitude = 0.5)
{
    std::vector<float> out ((size_t) length);

    for (int n = 0; n < length; ++n)
        out[(size_t) n] = (float) (amplitude * std::sin (2.0 * 3.141592653589793 * hz * n / sampleRate));

    return out;
}

/** Deterministic white-ish noise in -amplitude ... amplitude. */
inline std::vector<float> noise (int length, float amplitude = 0.3f, unsigned seed = 12345u)
{
    std::vector<float> out ((size_t) length);

    for (auto& x : out)
    {
        seed = seed * 1664525u + 1013904223u;
        x = amplitude * ((float) (seed >> 8) / 8388608.0f - 1.0f);
    }

    return out;
}

/** Runs a whole signal through processMono or processStereo in blocks. */
inline void runMono (ChorusModel& model, std::vector<float>& samples, int blockSize = 512)
{
    for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
        model.processMono (samples.data() + start, (int) std::min ((size_t) blockSize, samples.size() - start));
}

inline void runStereo (ChorusModel& model, std::vector<float>& left, std::vector<float>& right, int blockSize = 512)
{
    for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, left.size() - start);
        model.processStereo (left.data() + start, right.data() + start, n);
    }
}

inline double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;

    for (size_t n = from; n < to; ++n)
        sum += (double) x[n] * x[n];

    return std::sqrt (sum / (double) (to - from));
}

/** Shortest and longest lag (ms) of the strongest input/output correlation over windows of 2048
    samples, searched between 250 and 700 samples: how far a chorus delay sweeps. */
inline std::pair<double, double> sweptDelayRangeMs (const std::vector<float>& input, const std::vector<float>& output,
                                                    double sampleRate)
{
    const int window = 2048, minLag = 250, maxLag = 700;
    double shortest = 1e9, longest = 0.0;

    for (size_t start = (size_t) sampleRate; start + window + maxLag < input.size(); start += 1024)
    {
        int bestLag = 0;
        double best = -1e9;

        for (int lag = minLag; lag <= maxLag; ++lag)
        {
            double c = 0.0;

            for (int n = 0; n < window; ++n)
                c += (double) input[start + (size_t) n] * output[start + (size_t) (n + lag)];

            if (c > best)
            {
                best = c;
                bestLag = lag;
            }
        }

        shortest = std::min (shortest, bestLag * 1000.0 / sampleRate);
        longest = std::max (longest, bestLag * 1000.0 / sampleRate);
    }

    return { shortest, longest };
}

/** Gain in dB of the mono chain at a frequency, from a sine after the DC blockers have settled. */
inline double monoGainDb (ChorusModel& model, double hz, double sampleRate)
{
    const int settle = (int) sampleRate * 2;
    const int period = (int) std::lround (sampleRate / hz);
    const int measure = period * std::max (1, (int) (hz));   // about a second, whole periods
    auto input = sine (hz, sampleRate, settle + measure);
    auto output = input;
    runMono (model, output);
    return 20.0 * std::log10 (rms (output, (size_t) settle, output.size()) / rms (input, (size_t) settle, input.size()));
}
}

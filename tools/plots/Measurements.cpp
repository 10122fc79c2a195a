/*
 * Produces the curves for the plots along two separate routes. For the frequency response, one
 * long buffer of test tones goes through OfflineRenderer, and the rendered buffer is then analysed
 * tone by tone at the positions noted when it was laid out. For the delay sweep, a ChorusModel is
 * driven directly, one sample at a time, and its delay lines are read while it runs. Both routes
 * begin with settingsFor and put the knob values of the particular measurement on top.
 */
#include "Measurements.h"

#include "OfflineRenderer.h"

#include "dsp/ModelParameterTable.h"
#include "dsp/models/CE2Chorus.h"
#include "dsp/models/DimensionCChorus.h"
#include "dsp/models/TriChorus.h"

#include <cmath>
#include <memory>

namespace Measurements
{
namespace
{
    constexpr double sampleRate = 48000.0;

    // Type 1 has no case of its own: it and every number other than 2 and 3 give a CE2Chorus.
    std::unique_ptr<ChorusModel> makeModel (int type)
    {
        switch (type)
        {
            case 2:  return std::make_unique<DimensionCChorus>();
            case 3:  return std::make_unique<TriChorus>();
            default: return std::make_unique<CE2Chorus>();
        }
    }

    RenderSettings settingsFor (int type)
    {
        RenderSettings settings;
        UserUnits::setType (settings, juce::String (type));
        return settings;
    }
}

Series frequencyResponse (int type, double mix)
{
    auto settings = settingsFor (type);
    UserUnits::setKnob (settings, ParameterTable::mix, juce::String (mix));
    UserUnits::setKnob (settings, ParameterTable::depth, "0");

    // One tone after the other in a single run: each settles for settleSeconds, then whole
    // cycles of it (at least measureSeconds) are measured.
    constexpr int points = 121;
    constexpr double settleSeconds = 0.12, measureSeconds = 0.06, amplitude = 0.25;
    // Even steps on a log scale, 40 to the decade: i = 0 gives 20 Hz, i = 40 gives 200 Hz and i =
    // 120 gives 20 kHz.
    const auto hzAt = [] (int i) { return 20.0 * std::pow (1000.0, i / (double) (points - 1)); };

    std::vector<int> starts, measureStarts, measureLengths;
    int length = 0;
    for (int i = 0; i < points; ++i)
    {
        const double period = sampleRate / hzAt (i);
        // Rounded up to whole cycles, because a partial cycle would skew the correlation below. At
        // 20 Hz a cycle is 2400 samples and the minimum is 2880, so two cycles, 4800 samples, are
        // measured.
        const int measured = (int) std::lround (std::ceil (measureSeconds * sampleRate / period) * period);
        starts.push_back (length);
        measureStarts.push_back (length + (int) (settleSeconds * sampleRate));
        measureLengths.push_back (measured);
        length = measureStarts.back() + measured;
    }

    juce::AudioBuffer<float> audio (1, length);
    for (int i = 0; i < points; ++i)
    {
        const double w = juce::MathConstants<double>::twoPi * hzAt (i) / sampleRate;
        const int end = i + 1 < points ? starts[(size_t) i + 1] : length;
        // Each tone starts again at phase zero, which can leave a jump from the one before; the
        // settling stretch keeps that out of the measurement.
        for (int n = starts[(size_t) i]; n < end; ++n)
            audio.setSample (0, n, (float) (amplitude * std::sin (w * (n - starts[(size_t) i]))));
    }

    OfflineRenderer::process (settings, audio, sampleRate, 1);

    Series series;
    series.label = mix > 0.0 ? "Mix " + juce::String (mix) + ", Depth 0: the chorus path" : "Mix 0: the dry path";

    for (int i = 0; i < points; ++i)
    {
        // The tone's amplitude at the output: its correlation with a sine and a cosine of the same frequency.
        const double w = juce::MathConstants<double>::twoPi * hzAt (i) / sampleRate;
        double re = 0.0, im = 0.0;
        // n counts from the start of the buffer, not of the tone. The phase offset this brings is
        // harmless, since re and im are combined into a magnitude.
        for (int k = 0; k < measureLengths[(size_t) i]; ++k)
        {
            const int n = measureStarts[(size_t) i] + k;
            re += audio.getSample (0, n) * std::cos (w * n);
            im += audio.getSample (0, n) * std::sin (w * n);
        }

        // Over N samples a sine of amplitude A correlates to A * N / 2, hence the 2 / N. The floor
        // of 1.0e-9 keeps silence away from log10 (0) and reads as -180 dB.
        const double outputAmplitude = 2.0 * std::sqrt (re * re + im * im) / measureLengths[(size_t) i];
        series.x.push_back (hzAt (i));
        series.y.push_back (20.0 * std::log10 (std::max (1.0e-9, outputAmplitude / amplitude)));
    }

    return series;
}

std::vector<Series> delaySweep (int type, double rateHz, double depth, double seconds)
{
    auto settings = settingsFor (type);
    UserUnits::setRateHz (settings, juce::String (rateHz));
    UserUnits::setKnob (settings, ParameterTable::depth, juce::String (depth));
    UserUnits::setSwitch (settings, ParameterTable::stereo, "on");

    auto model = makeModel (type);
    model->setSampleRate ((float) sampleRate);
    model->setBlockSize (16);
    model->reset();

    // Processor parameter i is model parameter i - 1; the model itself is never bypassed.
    model->setParameter (ModelParameterTable::bypass, 1.0f);
    for (int i = ParameterTable::rate; i < ParameterTable::count; ++i)
        model->setParameter (i - 1, ParameterTable::isSwitch (i) ? (settings.values[(size_t) i] > 0.0f ? 1.0f : 0.0f)
                                                                  : settings.values[(size_t) i]);
    model->prepare();

    // One whole LFO cycle first, so the plot shows the steady sweep rather than the smoother settling.
    float left = 0.0f, right = 0.0f;
    // rateHz must be above zero, as it divides here; 0.5 Hz gives 96000 samples.
    for (int k = 0; k < (int) (sampleRate / rateHz); ++k)
        model->processStereo (&left, &right, 1);

    const int lines = model->getNumSweptDelays();
    std::vector<Series> all ((size_t) lines);
    // 48 samples make one millisecond, so 4 seconds give 4000 points.
    const int samplesPerPoint = (int) (sampleRate / 1000.0);
    const int points = (int) (seconds * 1000.0);

    for (int p = 0; p < points; ++p)
    {
        for (int k = 0; k < samplesPerPoint; ++k)
            model->processStereo (&left, &right, 1);

        for (int line = 0; line < lines; ++line)
        {
            all[(size_t) line].x.push_back (p / 1000.0);
            all[(size_t) line].y.push_back (model->getSweptDelayMs (line));
        }
    }

    // Keep the lines that move, each distinct curve once.
    std::vector<Series> moving;
    for (auto& series : all)
    {
        // Needs at least one point per line, because both iterators are dereferenced.
        const auto [low, high] = std::minmax_element (series.y.begin(), series.y.end());
        if (*high - *low < 1.0e-3)
            continue;

        bool duplicate = false;
        for (const auto& kept : moving)
        {
            double largest = 0.0;
            // Compared point by point, not by range, so two lines sweeping in opposite directions
            // both stay. All series have the same number of points, so one index serves both.
            for (size_t i = 0; i < series.y.size(); ++i)
                largest = std::max (largest, std::abs (series.y[i] - kept.y[i]));

            duplicate = duplicate || largest < 1.0e-3;
        }

        if (! duplicate)
            moving.push_back (std::move (series));
    }

    // Numbered after the filtering, so a label gives the place among the kept curves, not the
    // model's own line index.
    for (size_t i = 0; i < moving.size(); ++i)
        moving[i].label = "delay line " + juce::String ((int) i + 1);

    return moving;
}
}

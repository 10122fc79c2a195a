#include "ModelTestSupport.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// A note that starts after digital silence, heard through the processor: the compressor's detector
// is empty then, so nothing but its output bound stops the first samples of the note from being
// amplified enormously. The onset must be no louder than the same note once settled, and no wet
// channel may drop out while the compander recovers.

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using P = ParameterTable::Index;

namespace
{
enum class Settings { defaults, deepFastWet };   // deepFastWet: depth 0.8, mix 0.7, rate 0.5
enum class Lead { silence, loudThenSilence };   // 2 s of zeros, or 1 s of the chord at 0 dB before them

struct OnsetCase
{
    float chorusType;
    Settings settings;
    double sampleRate;
    double levelDb;
    Lead lead;
};

/** Each figure compares the onset with the same stretch of a run where the chord has been playing
    all along: same LFO phase, same chord phase, only the silence before it differs. */
struct OnsetFigures
{
    double peakRatio;     // peak over the first 150 ms (the larger ratio of the two channels)
    double rmsRatio;      // rms over the first 150 ms (the larger ratio of the two channels)
    double minWetRatio;   // wet rms over 150 ... 400 ms (the smaller ratio of the two channels)
};

constexpr double loudSeconds = 1.0, silenceSeconds = 2.0, noteSeconds = 0.4;

/** A C major triad from sample 'from' to 'to', with its phase 0 at sample 'zeroPhaseAt'; the
    channels have different phases so that the right one starts with a step. */
void writeChord (std::vector<std::vector<float>>& channels, size_t from, size_t to, size_t zeroPhaseAt, double sampleRate, double amplitude)
{
    const double twoPi = 2.0 * juce::MathConstants<double>::pi;

    for (size_t n = from; n < to; ++n)
    {
        const double t = ((double) n - (double) zeroPhaseAt) / sampleRate;
        double l = 0.0, r = 0.0;
        int i = 0;

        for (double hz : { 261.63, 329.63, 392.0 })
        {
            l += std::sin (twoPi * hz * t);
            r += std::sin (twoPi * hz * t + 1.0 + i++);
        }

        channels[0][n] = (float) (amplitude / 3.0 * l);
        channels[1][n] = (float) (amplitude / 3.0 * r);
    }
}

float mixOf (const OnsetCase& onsetCase)
{
    return onsetCase.settings == Settings::deepFastWet ? 0.7f : ParameterTable::defaultOf (P::mix);
}

std::vector<std::vector<float>> play (const OnsetCase& onsetCase, float mix, const std::vector<std::vector<float>>& input)
{
    TestProcessor processor;
    processor.write (P::chorusType, onsetCase.chorusType);

    if (onsetCase.settings == Settings::deepFastWet)
    {
        processor.write (P::depth, 0.8f);
        processor.write (P::rate, 0.5f);
    }

    processor.write (P::mix, mix);
    processor.configure (2, 2, onsetCase.sampleRate, 512);
    return runBlocks (processor, input, 512);
}

/** The processor's output for the input, and the wet part of it. The chain after the wet/dry mix is
    linear, so the wet part is what remains after taking away the output of the same processor with
    the mix at 0, scaled by the dry gain. */
struct Heard
{
    std::vector<std::vector<float>> output, wet;
};

Heard hear (const OnsetCase& onsetCase, const std::vector<std::vector<float>>& input)
{
    const float mix = mixOf (onsetCase);
    Heard heard { play (onsetCase, mix, input), {} };
    heard.wet = play (onsetCase, 0.0f, input);

    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t n = 0; n < input[0].size(); ++n)
            heard.wet[channel][n] = (float) (heard.output[channel][n] - (1.0 - mix) * heard.wet[channel][n]);

    return heard;
}

double peak (const std::vector<float>& x, size_t from, size_t to)
{
    float largest = 0.0f;

    for (size_t n = from; n < to; ++n)
        largest = std::max (largest, std::abs (x[n]));

    return largest;
}

OnsetFigures measureOnset (const OnsetCase& onsetCase)
{
    const double rate = onsetCase.sampleRate;
    const size_t loud = onsetCase.lead == Lead::loudThenSilence ? (size_t) (loudSeconds * rate) : 0;
    const size_t onset = loud + (size_t) (silenceSeconds * rate);
    const size_t end = onset + (size_t) (noteSeconds * rate);
    const double amplitude = std::pow (10.0, onsetCase.levelDb / 20.0);

    std::vector<std::vector<float>> afterSilence (2, std::vector<float> (end, 0.0f)), steady = afterSilence;
    writeChord (afterSilence, 0, loud, 0, rate, 1.0);
    writeChord (afterSilence, onset, end, onset, rate, amplitude);
    writeChord (steady, 0, end, onset, rate, amplitude);

    const auto note = hear (onsetCase, afterSilence), settled = hear (onsetCase, steady);
    const auto at = [&] (double seconds) { return onset + (size_t) (seconds * rate); };
    OnsetFigures figures { 0.0, 0.0, 1e9 };

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto ratio = [&] (auto measure, const std::vector<std::vector<float>>& noteSignal,
                                const std::vector<std::vector<float>>& settledSignal, double fromSeconds, double toSeconds) {
            return measure (noteSignal[channel], at (fromSeconds), at (toSeconds))
                 / measure (settledSignal[channel], at (fromSeconds), at (toSeconds));
        };

        figures.peakRatio = std::max (figures.peakRatio, ratio (peak, note.output, settled.output, 0.0, 0.15));
        figures.rmsRatio = std::max (figures.rmsRatio, ratio (ModelTest::rms, note.output, settled.output, 0.0, 0.15));
        figures.minWetRatio = std::min (figures.minWetRatio, ratio (ModelTest::rms, note.wet, settled.wet, 0.15, 0.4));
    }

    return figures;
}

/** Each setting at both rates with the chord at 0 and -40 dB after silence, and loud material, then
    silence, then loud again. */
std::vector<OnsetCase> casesFor (float chorusType)
{
    std::vector<OnsetCase> cases;

    for (auto settings : { Settings::defaults, Settings::deepFastWet })
        for (double rate : { 44100.0, 96000.0 })
        {
            for (double levelDb : { 0.0, -40.0 })
                cases.push_back ({ chorusType, settings, rate, levelDb, Lead::silence });

            cases.push_back ({ chorusType, settings, rate, 0.0, Lead::loudThenSilence });
        }

    return cases;
}

std::string describe (const OnsetCase& c)
{
    const char* const modelNames[] { "Ensemble", "Dimension", "Tribunal" };
    return std::string (modelNames[ParameterTable::modelIndexFor (c.chorusType)])
         + (c.settings == Settings::defaults ? " defaults" : " depth 0.8 mix 0.7 rate 0.5") + " at " + std::to_string ((int) c.sampleRate) + " Hz, " + std::to_string ((int) c.levelDb) + " dB"
         + (c.lead == Lead::loudThenSilence ? " after loud then silence" : " after silence");
}

class CompanderOnset : public ::testing::TestWithParam<float> {};
}

TEST_P (CompanderOnset, NoteAfterSilenceIsNoLouderThanSettledAndKeepsBothWetChannels)
{
    for (const auto& onsetCase : casesFor (GetParam()))
    {
        SCOPED_TRACE (describe (onsetCase));
        const auto figures = measureOnset (onsetCase);
        EXPECT_LE (figures.peakRatio, 1.2);
        EXPECT_LE (figures.rmsRatio, 1.1);
        EXPECT_GE (figures.minWetRatio, 0.8);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryType, CompanderOnset, ::testing::Values (0.0f, 0.5f, 1.0f));

// The figures of every case, for a closing note or a comparison between versions. Run by hand:
//   vireldo_tests --gtest_also_run_disabled_tests --gtest_filter='*PrintOnsetFigures*'
TEST (CompanderOnsetFigures, DISABLED_PrintOnsetFigures)
{
    std::printf ("%-66s %8s %8s %8s\n", "case", "peak", "rms", "min wet");

    for (float chorusType : { 0.0f, 0.5f, 1.0f })
        for (const auto& onsetCase : casesFor (chorusType))
        {
            const auto figures = measureOnset (onsetCase);
            std::printf ("%-66s %8.3f %8.3f %8.3f\n", describe (onsetCase).c_str(), figures.peakRatio, figures.rmsRatio, figures.minWetRatio);
        }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

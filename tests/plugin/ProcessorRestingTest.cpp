#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParameterTable::Index;

    std::vector<std::vector<float>> signalFor (int channels, int length, double rate)
    {
        std::vector<std::vector<float>> signal;
        for (int channel = 0; channel < channels; ++channel)
            signal.push_back (testSignal (length, rate, 1.3 * channel));
        return signal;
    }

    std::vector<std::vector<float>> silenceFor (int channels, int length)
    {
        return std::vector<std::vector<float>> ((size_t) channels, std::vector<float> ((size_t) length, 0.0f));
    }

    /** A change a user or a host makes while the input is silent. */
    struct Change
    {
        const char* name;
        std::function<void (TestProcessor&, TempoPlayHead&)> make;
    };

    const Change changes[] {
        { "nothing", [] (TestProcessor&, TempoPlayHead&) {} },
        { "a knob moved", [] (TestProcessor& p, TempoPlayHead&) { p.write (P::depth, 0.9f); p.write (P::mix, 0.8f); } },
        { "stereo switched", [] (TestProcessor& p, TempoPlayHead&) { p.write (P::stereo, p.getParameter (P::stereo) > 0.0f ? 0.0f : 1.0f); } },
        { "the model switched", [] (TestProcessor& p, TempoPlayHead&) { p.write (P::chorusType, p.getParameter (P::chorusType) > 0.7f ? 0.0f : 1.0f); } },
        { "the effect switched off", [] (TestProcessor& p, TempoPlayHead&) { p.write (P::onBypass, 0.0f); } },
        { "a program changed", [] (TestProcessor& p, TempoPlayHead&) { p.setCurrentProgram (1); } },
        { "the host tempo changed", [] (TestProcessor&, TempoPlayHead& playHead) { playHead.bpm = 93.0; } },
    };
}

// The output of a processor that rests on silence equals, sample for sample, the output of one that
// processes every block, across signal / silence / signal with a change made while it is silent.
TEST (ProcessorResting, WakingFromRestIsBitExact)
{
    struct Setting { int model, channels; double rate; };
    const Setting settings[] { { 0, 2, 44100.0 }, { 1, 1, 44100.0 }, { 2, 2, 96000.0 },
                               { 0, 1, 96000.0 }, { 1, 2, 96000.0 }, { 2, 1, 44100.0 } };
    const double silences[] { 0.05, 1.0, 10.0 };
    constexpr int blockSize = 512;

    int casesThatRested = 0;
    double largestDifference = 0.0;

    for (size_t s = 0; s < std::size (settings); ++s)
    {
        for (size_t c = 0; c < std::size (changes); ++c)
        {
            const auto& setting = settings[s];
            const auto& change = changes[c];
            const double silenceSeconds = silences[(s + c) % std::size (silences)];
            // Every other case wakes on one sample in the middle of a block rather than a signal.
            const bool wakesOnOneSample = (s + c) % 2 == 1;

            SCOPED_TRACE (juce::String ("model ") + juce::String (setting.model) + ", " + juce::String (setting.channels)
                          + " channel(s), " + juce::String (setting.rate) + " Hz, " + juce::String (silenceSeconds)
                          + " s of silence, " + change.name + (wakesOnOneSample ? ", one sample wakes it" : ""));

            const int signalLength = (int) (0.4 * setting.rate);
            const int silenceLength = (int) (silenceSeconds * setting.rate);
            auto wake = signalFor (setting.channels, signalLength, setting.rate);
            if (wakesOnOneSample)
            {
                wake = silenceFor (setting.channels, signalLength);
                wake[0][(size_t) (blockSize * 3 + 200)] = 0.25f;
            }

            const auto render = [&] (bool resting, bool& rested)
            {
                TestProcessor processor;
                TempoPlayHead playHead;
                processor.setPlayHead (&playHead);
                processor.setRestingEnabled (resting);
                processor.configure (setting.channels, setting.channels, setting.rate, blockSize);
                processor.write (P::chorusType, 0.5f * (float) setting.model);
                processor.write (P::sync, 1.0f);   // the tempo reaches the LFO
                processor.write (P::rateSync, 0.5f);

                auto output = runBlocks (processor, signalFor (setting.channels, signalLength, setting.rate), blockSize);
                append (output, runBlocks (processor, silenceFor (setting.channels, silenceLength / 2), blockSize));
                change.make (processor, playHead);
                append (output, runBlocks (processor, silenceFor (setting.channels, silenceLength - silenceLength / 2), blockSize));
                if (std::string (change.name) == "the effect switched off")
                    processor.write (P::onBypass, 1.0f);

                rested = processor.getModel (processor.getPlayingModelIndex()).isAtRest (setting.channels == 2);
                append (output, runBlocks (processor, wake, blockSize));
                return output;
            };

            bool rested = false, restedWithoutResting = false;
            const auto withRest = render (true, rested);
            const auto without = render (false, restedWithoutResting);

            // Where resting stops states that have decayed below its bound, the difference is of
            // their size; it must stay far below 1e-9 of full scale.
            for (size_t channel = 0; channel < withRest.size(); ++channel)
                for (size_t i = 0; i < withRest[channel].size(); ++i)
                    ASSERT_NEAR (withRest[channel][i], without[channel][i], 1.0e-10f) << "channel " << channel << ", sample " << i;

            for (size_t channel = 0; channel < withRest.size(); ++channel)
                for (size_t i = 0; i < withRest[channel].size(); ++i)
                    largestDifference = std::max (largestDifference, (double) std::abs (withRest[channel][i] - without[channel][i]));

            casesThatRested += rested ? 1 : 0;
            // Switched off, the models stand still until the effect is back: they rest later.
            if (silenceSeconds >= 10.0 && std::string (change.name) != "the effect switched off")
                EXPECT_TRUE (rested);
        }
    }

    EXPECT_GE (casesThatRested, 14);
    std::printf ("largest difference between resting and not: %g\n", largestDifference);
}

// The resting decision comes from the model's state: while anything but exact zeros comes in, or
// while the last signal still rings in the delay lines and filters, the model works in full.
TEST (ProcessorResting, RestsOnlyOnceTheLastSignalHasDiedAway)
{
    for (int model = 0; model < ParameterTable::numModels; ++model)
    {
        SCOPED_TRACE (model);
        TestProcessor processor;
        processor.configure (2, 2, 48000.0, 480);
        processor.write (P::chorusType, 0.5f * (float) model);
        runBlocks (processor, signalFor (2, 4800, 48000.0), 480);
        auto& playing = processor.getModel (model);

        // A quiet signal far below hearing keeps it working, as does the echo of the last signal.
        auto whisper = silenceFor (2, 4800);
        whisper[1][100] = 1.0e-30f;
        runBlocks (processor, whisper, 480);
        EXPECT_FALSE (playing.isAtRest (true));

        int silentBlocks = 0;
        while (! playing.isAtRest (true) && silentBlocks < 1000)
        {
            runBlocks (processor, silenceFor (2, 480), 480);
            ++silentBlocks;
        }

        // Rest comes within seconds of the end of the signal (Dimension's slow cross shelf takes
        // longest), not at once.
        EXPECT_GT (silentBlocks, 10);
        EXPECT_LT (silentBlocks, 800);

        // A sample that is not a number leaves states that are not numbers: never at rest.
        auto broken = silenceFor (2, 480);
        broken[0][7] = std::numeric_limits<float>::quiet_NaN();
        runBlocks (processor, broken, 480);
        runBlocks (processor, silenceFor (2, 48000), 480);
        EXPECT_FALSE (playing.isAtRest (true));
    }
}

// The reported tail is the time the output goes on after a burst: the longest case found over the
// models and settings (Dimension, whose 0.5 Hz cross shelf rings longest, after a full-scale DC
// burst with the wet signal and the level at their maximum) falls below -120 dBFS within it, and not
// much before.
TEST (ProcessorTail, TheOutputFallsBelowMinus120DbfsWithinTheReportedTail)
{
    const double tail = VireldoTZ7351AudioProcessor().getTailLengthSeconds();
    EXPECT_EQ (tail, VireldoTZ7351AudioProcessor::tailSeconds);

    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        TestProcessor processor;
        processor.configure (2, 2, rate, 512);
        processor.write (P::chorusType, 0.5f);
        for (const int index : { P::level, P::mix, P::depth, P::stereo })
            processor.write (index, 1.0f);

        const int burstLength = (int) (2.0 * rate), afterLength = (int) ((tail + 0.5) * rate);
        auto input = silenceFor (2, burstLength + afterLength);
        for (auto& channel : input)
            std::fill (channel.begin(), channel.begin() + burstLength, -1.0f);

        const auto output = runBlocks (processor, input, 512);
        int lastAudible = 0;
        for (const auto& channel : output)
            for (int i = burstLength; i < burstLength + afterLength; ++i)
                if (std::abs (channel[(size_t) i]) >= 1.0e-6f)
                    lastAudible = std::max (lastAudible, i - burstLength);

        EXPECT_LT (lastAudible, (int) (tail * rate));
        EXPECT_GT (lastAudible, (int) ((tail - 0.2) * rate));
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

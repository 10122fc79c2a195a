#include "support/AudioThreadGuard.h"
#include "support/ProcessorHarness.h"

#include "dsp/SampleRateClass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParameterTable::Index;

    std::vector<std::vector<float>> stereoSignal (int length, double sampleRate)
    {
        return { testSignal (length, sampleRate), testSignal (length, sampleRate, 1.3) };
    }

    /** The first sample index at which two renders differ in any channel, or -1. */
    int firstDifference (const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b)
    {
        for (size_t i = 0; i < a[0].size(); ++i)
            for (size_t channel = 0; channel < a.size(); ++channel)
                if (a[channel][i] != b[channel][i])
                    return (int) i;

        return -1;
    }

    /** A play head that reports a fixed tempo, or nothing at all. */
    struct FixedTempoPlayHead : juce::AudioPlayHead
    {
        juce::Optional<double> bpm;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            return info;
        }
    };
}

TEST (ProcessorParameters, FreshInstanceReportsDefaultsNamesAndTexts)
{
    TestProcessor processor;

    struct Row { int index; const char* name; float value; const char* text; };
    const Row rows[] {
        { P::onBypass,   "onBypass",   1.0f,        "On" },
        { P::chorusType, "chorusType", 0.0f,        "Type 1" },
        { P::rate,       "rate",       0.2f,        "2.00" },
        { P::rateSync,   "rateSync",   0.16666667f, "1.67" },
        { P::depth,      "depth",      0.2f,        "2.00" },
        { P::mix,        "mix",        0.5f,        "5.00" },
        { P::level,      "level",      0.5f,        "5.00" },
        { P::stereo,     "stereo",     0.0f,        "Off" },
        { P::sync,       "sync",       0.0f,        "Off" },
    };

    EXPECT_EQ (processor.getNumParameters(), 9);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (processor.getParameterName (row.index), row.name);
        EXPECT_EQ (processor.getParameterID (row.index), row.name);
        EXPECT_FLOAT_EQ (processor.getParameter (row.index), row.value);
        EXPECT_FLOAT_EQ (processor.getParameterDefaultValue (row.index), row.value);
        EXPECT_EQ (processor.getParameterText (row.index), row.text);
    }

    EXPECT_EQ (processor.getParameterName (9), "");
    EXPECT_EQ (processor.getParameter (-1), 0.0f);
    EXPECT_EQ (processor.getParameterDefaultValue (9), 0.0f);

    EXPECT_EQ (processor.getName(), "Vireldo TZ7351");
    EXPECT_EQ (processor.getNumPrograms(), 12);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (int program = 0; program < 12; ++program)
        EXPECT_EQ (processor.getProgramName (program), "Init");
    EXPECT_EQ (processor.getProgramName (12), "");
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    EXPECT_EQ (processor.getOutputChannelName (1), "2");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
}

TEST (ProcessorParameters, ChorusTypeThresholdsPickModelAndText)
{
    struct Row { float value; int model; const char* text; };
    const Row rows[] {
        { 0.0f, 0, "Type 1" }, { 0.3f, 1, "Type 2" }, { 0.5f, 1, "Type 2" },
        { 0.51f, 2, "Type 3" }, { 1.0f, 2, "Type 3" },
        // outside the range (hand-edited data, careless hosts): the model index stays within 0 .. 2
        { -3.0f, 0, "Type 1" }, { 7.0f, 2, "Type 3" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        EXPECT_EQ (ParameterTable::modelIndexFor (row.value), row.model);

        TestProcessor processor;
        processor.configure (2, 2, 44100.0, 256);
        processor.write (P::chorusType, row.value);
        EXPECT_EQ (processor.getParameterText (P::chorusType), row.text);

        runBlocks (processor, stereoSignal (processor.getModelSwitchDelaySamples() + 256, 44100.0), 256);
        EXPECT_EQ (processor.getIncomingModelIndex(), row.model);
    }

    EXPECT_EQ (ParameterTable::modelIndexFor (std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST (ProcessorParameters, ValuesAreBroughtIntoRange)
{
    TestProcessor processor;
    processor.write (P::depth, 1.7f);
    EXPECT_EQ (processor.getParameter (P::depth), 1.0f);
    processor.write (P::depth, -0.5f);
    EXPECT_EQ (processor.getParameter (P::depth), 0.0f);
    processor.write (P::rate, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (processor.getParameter (P::rate), 0.2f);
    EXPECT_EQ (processor.getParameterText (P::rate), "2.00");
}

TEST (ProcessorParameters, ChangedValuesReachTheModelsAtTheNextBlock)
{
    TestProcessor processor;
    processor.configure (2, 2, 44100.0, 128);

    processor.write (P::depth, 0.7f);
    processor.write (P::stereo, 0.3f);
    EXPECT_FLOAT_EQ (processor.getModel (1).getParameter (ModelParameterTable::depth), 0.2f);

    runBlocks (processor, stereoSignal (128, 44100.0), 128);

    for (int model = 0; model < 3; ++model)
    {
        EXPECT_FLOAT_EQ (processor.getModel (model).getParameter (ModelParameterTable::depth), 0.7f);
        EXPECT_EQ (processor.getModel (model).getParameter (ModelParameterTable::stereoOn), 1.0f);   // switches go as 1 or 0
        EXPECT_EQ (processor.getModel (model).getParameter (ModelParameterTable::bypass), 1.0f);
    }
}

TEST (ProcessorPrograms, SelectingAProgramLoadsItsValuesAndRaisesTheFlags)
{
    TestProcessor processor;
    processor.setCurrentProgram (4);
    processor.write (P::mix, 0.9f);
    processor.setCurrentProgram (0);
    EXPECT_FLOAT_EQ (processor.getParameter (P::mix), 0.5f);

    processor.presetChanged = processor.parametersChanged = processor.channelChanged = false;
    processor.setCurrentProgram (4);
    EXPECT_FLOAT_EQ (processor.getParameter (P::mix), 0.9f);
    EXPECT_EQ (processor.getParameterText (P::mix), "9.00");
    EXPECT_TRUE (processor.presetChanged && processor.parametersChanged && processor.channelChanged);

    processor.setCurrentProgram (12);
    EXPECT_EQ (processor.getCurrentProgram(), 4);
}

TEST (ProcessorModelSwitch, QuickSeriesOfTypeChangesMakesOneSwitchFiftyMillisecondsOfAudioAfterTheLast)
{
    TestProcessor processor;
    processor.configure (2, 2, 44100.0, 256);
    const int delay = processor.getModelSwitchDelaySamples();
    EXPECT_EQ (delay, 2205);

    processor.write (P::chorusType, 0.5f);
    runBlocks (processor, stereoSignal (1323, 44100.0), 256);   // 30 ms
    processor.write (P::chorusType, 1.0f);

    // The sample 50 ms after the write is the first one of the fade.
    runBlocks (processor, stereoSignal (delay, 44100.0), 256);
    EXPECT_EQ (processor.getNumModelSwitches(), 0);
    EXPECT_FALSE (processor.isCrossfading());

    runBlocks (processor, stereoSignal (1, 44100.0), 256);
    EXPECT_EQ (processor.getNumModelSwitches(), 1);
    EXPECT_EQ (processor.getPlayingModelIndex(), 0);
    EXPECT_EQ (processor.getIncomingModelIndex(), 2);
    EXPECT_TRUE (processor.isCrossfading());
}

TEST (ProcessorModelSwitch, ARampOnTheTypeLaneSwitchesFiftyMillisecondsAfterTheWriteThatSelectedEachModel)
{
    // A host ramping the lane writes a new value before every block; only a write that selects
    // another model may restart the switch delay.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512, delay = 2400;
    struct Switch { int block, model; };
    struct Case { const char* name; float start, step; int blocks; std::vector<Switch> expected; };

    const auto blockOf = [] (int sample) { return sample / blockSize; };

    for (const auto& c : { Case { "within Dimension", 0.30f, 0.001f, 40, { { blockOf (delay), 1 } } },
                           // 0.0125 selects Dimension (written at block 1), 0.5125 Tribunal (block 41).
                           Case { "across both boundaries", 0.0f, 0.0125f, 81,
                                  { { blockOf (blockSize + delay), 1 }, { blockOf (41 * blockSize + delay), 2 } } } })
    {
        SCOPED_TRACE (c.name);
        TestProcessor processor;
        processor.configure (2, 2, rate, blockSize);
        const auto block = stereoSignal (blockSize, rate);

        std::vector<Switch> switches;
        for (int k = 0; k < c.blocks; ++k)
        {
            processor.write (P::chorusType, c.start + c.step * (float) k);
            const int before = processor.getNumModelSwitches();
            runBlocks (processor, block, blockSize);

            if (processor.getNumModelSwitches() != before)
                switches.push_back ({ k, processor.getIncomingModelIndex() });
        }

        ASSERT_EQ (switches.size(), c.expected.size());
        for (size_t i = 0; i < switches.size(); ++i)
        {
            EXPECT_EQ (switches[i].block, c.expected[i].block) << i;
            EXPECT_EQ (switches[i].model, c.expected[i].model) << i;
        }
    }
}

TEST (ProcessorModelSwitch, SwitchIsTimedInAudioSoAFastRenderEqualsARealTimeOne)
{
    // An offline bounce runs many times faster than real time and may run no message loop at all;
    // the switch must still land 50 ms of audio after the type step, as it does during playback.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512, stepAt = 8 * blockSize;
    const auto input = stereoSignal (stepAt + 2400 + 4096, rate);

    const auto render = [&] (bool withTypeStep, bool inRealTime)
    {
        TestProcessor processor;
        processor.configure (2, 2, rate, blockSize);
        auto output = runBlocks (processor, sliceOf (input, 0, stepAt), blockSize);

        if (withTypeStep)
            processor.write (P::chorusType, 0.5f);

        const int length = (int) input[0].size();
        for (int start = stepAt; start < length; start += blockSize)
        {
            if (inRealTime)   // a block's worth of time between blocks, as in playback
                std::this_thread::sleep_for (std::chrono::microseconds (juce::roundToInt (1.0e6 * blockSize / rate)));

            // The last block is shorter: the input ends inside it.
            append (output, runBlocks (processor, sliceOf (input, start, juce::jmin (start + blockSize, length)), blockSize));
        }

        EXPECT_EQ (processor.getPlayingModelIndex(), withTypeStep ? 1 : 0);
        return output;
    };

    const auto unchanged = render (false, false);
    const auto fast = render (true, false);

    size_t firstChange = 0;
    while (firstChange < fast[0].size() && fast[0][firstChange] == unchanged[0][firstChange])
        ++firstChange;

    const size_t due = stepAt + 2400;   // 50 ms at 48 kHz
    EXPECT_GE (firstChange, due);
    EXPECT_LT (firstChange, due + blockSize);

    EXPECT_EQ (render (true, true), fast);
}

TEST (ProcessorModelSwitch, FadeAndRampLengthsFollowTheSampleRateClass)
{
    struct Row { double sampleRate; int length; };
    for (const auto& row : { Row { 32000.0, 1024 }, Row { 44100.0, 2048 }, Row { 96000.0, 4096 }, Row { 192000.0, 8192 } })
    {
        SCOPED_TRACE (row.sampleRate);
        TestProcessor processor;
        processor.configure (2, 2, row.sampleRate, 64);
        EXPECT_EQ (processor.getRampLength(), row.length);

        processor.write (P::chorusType, 0.5f);
        runBlocks (processor, stereoSignal (processor.getModelSwitchDelaySamples(), row.sampleRate), 64);

        // Count the samples until the incoming model plays alone: the fade lasts rampLength samples,
        // one more when float arithmetic leaves a tiny positive remainder.
        const auto input = stereoSignal (1, row.sampleRate);
        int samples = 0;
        do
        {
            runBlocks (processor, input, 1);
            ++samples;
        } while (processor.isCrossfading() && samples < 3 * row.length);

        EXPECT_GE (samples, row.length);
        EXPECT_LE (samples, row.length + 1);
        EXPECT_EQ (processor.getPlayingModelIndex(), 1);
    }
}

// At 36 kHz a fade (2048 samples) outlasts the switch delay (1800 samples): a switch back to the
// model still playing lands while the fade runs, and the two models swap roles.
TEST (ProcessorModelSwitch, ReturningToThePlayingModelMidFadeKeepsTheOutputContinuous)
{
    constexpr double rate = 36000.0;
    TestProcessor processor;
    processor.configure (2, 2, rate, 32);
    processor.write (P::chorusType, 1.0f);

    const auto input = stereoSignal (36000, rate);
    const int delay = processor.getModelSwitchDelaySamples();
    const auto before = runBlocks (processor, sliceOf (input, 0, delay + 64), 32);
    ASSERT_TRUE (processor.isCrossfading());

    processor.write (P::chorusType, 0.0f);   // back to the model still playing, 1800 samples into the fade
    const auto after = runBlocks (processor, sliceOf (input, delay + 64, 36000), 32);

    EXPECT_EQ (processor.getNumModelSwitches(), 2);
    EXPECT_FALSE (processor.isCrossfading());
    EXPECT_EQ (processor.getPlayingModelIndex(), 0);

    // No step larger than the signal itself makes between neighbouring samples.
    float largestStep = 0.0f;
    float previous = before[0].back();
    for (size_t i = 0; i < (size_t) delay + 1024; ++i)
    {
        largestStep = std::max (largestStep, std::abs (after[0][i] - previous));
        previous = after[0][i];
    }
    EXPECT_LT (largestStep, 0.1f);
}

TEST (ProcessorModelSwitch, ModelReturningDuringAFadeAppliesTheValuesChangedMeanwhile)
{
    constexpr double rate = 36000.0;
    constexpr int blockSize = 64, length = 72000, typeStepAt = 7168;
    const auto input = stereoSignal (length, rate);

    TestProcessor processor;
    processor.configure (2, 2, rate, blockSize);
    const int delay = processor.getModelSwitchDelaySamples();
    const int fadeRuns = typeStepAt + delay + blockSize;   // a block boundary early in the fade

    auto output = runBlocks (processor, sliceOf (input, 0, typeStepAt), blockSize);
    processor.write (P::chorusType, 0.5f);
    append (output, runBlocks (processor, sliceOf (input, typeStepAt, fadeRuns), blockSize));
    ASSERT_TRUE (processor.isCrossfading());

    // Changed while both models are heard; then back to the outgoing model before the fade ends.
    processor.write (P::mix, 0.9f);
    processor.write (P::depth, 0.8f);
    processor.write (P::chorusType, 0.0f);
    append (output, runBlocks (processor, sliceOf (input, fadeRuns, length), blockSize));
    ASSERT_EQ (processor.getNumModelSwitches(), 2);
    ASSERT_EQ (processor.getPlayingModelIndex(), 0);

    TestProcessor reference;
    reference.write (P::mix, 0.9f);
    reference.write (P::depth, 0.8f);
    reference.configure (2, 2, rate, blockSize);
    const auto expected = runBlocks (reference, input, blockSize);

    // Once the ramps and the filters' memories have settled, only rounding may differ.
    float largestDifference = 0.0f;
    for (size_t channel = 0; channel < 2; ++channel)
        for (size_t i = length / 2; i < (size_t) length; ++i)
            largestDifference = std::max (largestDifference, std::abs (output[channel][i] - expected[channel][i]));

    EXPECT_LT (largestDifference, 1.0e-4f);
}

// Hosts restore a saved session in their own order: some prepare (activate) the plug-in first and
// restore its state afterwards, before any audio. A restore that arrives before anything has been
// heard must sound as an instance that had those settings from the start: no model switch 50 ms
// in, no fade from the default model, no on/off ramp, no smoothing from the default values.
TEST (ProcessorRestore, RestoreBeforeTheFirstBlockSoundsAsAnInstanceThatHadTheStateFromTheStart)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512, length = 12000;
    const auto input = stereoSignal (length, rate);

    // Saved settings that differ from the defaults in every respect the audio path resets:
    // the model, the on/off state, switches and smoothed values. Program 5 holds them too.
    struct Saved { const char* what; float chorusType, onBypass; };
    for (const auto& saved : { Saved { "another model", 1.0f, 1.0f }, Saved { "switched off", 0.5f, 0.0f } })
    {
        TestProcessor source;
        for (int program : { 5, 0 })
        {
            source.setCurrentProgram (program);
            source.write (P::chorusType, saved.chorusType);
            source.write (P::onBypass, saved.onBypass);
            source.write (P::depth, 0.8f);
            source.write (P::mix, 0.9f);
            source.write (P::stereo, 1.0f);
        }

        juce::MemoryBlock state, programState;
        source.getStateInformation (state);
        source.getCurrentProgramStateInformation (programState);

        using Restore = std::function<void (TestProcessor&)>;
        struct Way { const char* name; Restore before, restore; };
        const Restore nothing = [] (TestProcessor&) {};
        const Restore wholeState = [&] (TestProcessor& p) { p.setStateInformation (state.getData(), (int) state.getSize()); };
        const Way ways[] {
            { "state", nothing, wholeState },
            { "program state", nothing, [&] (TestProcessor& p) { p.setCurrentProgramStateInformation (programState.getData(), (int) programState.getSize()); } },
            // The programs arrive with the state; the program is selected after the preparation.
            { "program change", [&] (TestProcessor& p) { wholeState (p); p.setCurrentProgram (1); },
                                [] (TestProcessor& p) { p.setCurrentProgram (5); } },
        };

        for (const auto& way : ways)
        {
            SCOPED_TRACE (juce::String (saved.what) + ", restored by " + way.name);

            TestProcessor fresh;
            way.before (fresh);
            way.restore (fresh);
            fresh.configure (2, 2, rate, blockSize);
            const auto expected = runBlocks (fresh, input, blockSize);

            TestProcessor restored;
            way.before (restored);
            restored.configure (2, 2, rate, blockSize);
            way.restore (restored);
            const auto output = runBlocks (restored, input, blockSize);

            EXPECT_EQ (restored.getPlayingModelIndex(), ParameterTable::modelIndexFor (saved.chorusType));
            EXPECT_EQ (restored.getNumModelSwitches(), 0);
            EXPECT_EQ (firstDifference (output, expected), -1);
        }
    }
}

// Once audio has been heard, a restore is a change during playback like any other: the model
// switches 50 ms of audio later, with the fade.
TEST (ProcessorRestore, RestoreAfterAudioHasBeenHeardSwitchesModelsAsDuringPlayback)
{
    TestProcessor source;
    source.write (P::chorusType, 1.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    TestProcessor processor;
    processor.configure (2, 2, 44100.0, 256);
    const int delay = processor.getModelSwitchDelaySamples();
    runBlocks (processor, stereoSignal (256, 44100.0), 256);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    runBlocks (processor, stereoSignal (delay, 44100.0), 256);
    EXPECT_EQ (processor.getNumModelSwitches(), 0);
    EXPECT_EQ (processor.getPlayingModelIndex(), 0);

    runBlocks (processor, stereoSignal (1, 44100.0), 256);
    EXPECT_EQ (processor.getNumModelSwitches(), 1);
    EXPECT_EQ (processor.getIncomingModelIndex(), 2);
    EXPECT_TRUE (processor.isCrossfading());
}

TEST (ProcessorAudioPath, BypassedBufferComesBackUnchangedOrSpreadToBothOutputs)
{
    for (int numInputs : { 2, 1 })
    {
        SCOPED_TRACE (numInputs);
        TestProcessor processor;
        processor.write (P::onBypass, 0.0f);
        processor.configure (numInputs, 2, 44100.0, 512);

        const auto input = stereoSignal (512, 44100.0);
        const auto output = runBlocks (processor, input, 512);

        EXPECT_EQ (output[0], input[0]);
        EXPECT_EQ (output[1], numInputs == 2 ? input[1] : input[0]);
    }
}

TEST (ProcessorAudioPath, FirstBlockAfterPrepareIsFullyProcessedByTheModel)
{
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (type);
        TestProcessor processor;
        processor.write (P::chorusType, 0.5f * (float) type);
        processor.configure (2, 2, 44100.0, 512);

        // The same model driven directly, with the processor's preparation sequence.
        TestProcessor reference;
        auto& model = reference.getModel (type);
        model.setSampleRate (44100.0f);
        model.setBlockSize (16384);
        model.reset();
        model.setParameter (ModelParameterTable::bypass, 1.0f);
        for (int i = P::rate; i <= P::sync; ++i)
            model.setParameter (i - 1, ParameterTable::isSwitch (i) ? 0.0f : ParameterTable::defaultOf (i));
        model.prepare();

        auto expected = stereoSignal (512, 44100.0);
        model.processStereo (expected[0].data(), expected[1].data(), 512);

        const auto output = runBlocks (processor, stereoSignal (512, 44100.0), 512);
        EXPECT_EQ (output[0], expected[0]);
        EXPECT_EQ (output[1], expected[1]);
    }
}

TEST (ProcessorAudioPath, SwitchingOnRampsTheProcessedSignalInOverTheRampLength)
{
    constexpr double rate = 44100.0;
    constexpr int rampLength = 2048;
    const auto input = stereoSignal (4096, rate);

    // Fully processed from the start: what the ramp fades towards.
    TestProcessor alwaysOn;
    alwaysOn.configure (2, 2, rate, 256);
    const auto processed = runBlocks (alwaysOn, input, 256);

    // Off and faded out: the models do not run, so they start where alwaysOn started.
    TestProcessor switchedOn;
    switchedOn.write (P::onBypass, 0.0f);
    switchedOn.configure (2, 2, rate, 256);
    switchedOn.write (P::onBypass, 1.0f);
    const auto output = runBlocks (switchedOn, input, 256);

    const float w0 = 1.0f / rampLength;
    EXPECT_NEAR (output[0][0], (1.0f - w0) * input[0][0] + w0 * processed[0][0], 1e-7f);
    EXPECT_NEAR (output[0][rampLength / 2], 0.5f * (input[0][rampLength / 2] + processed[0][rampLength / 2]), 1e-3f);
    for (size_t i = rampLength; i < input[0].size(); ++i)
        ASSERT_EQ (output[1][i], processed[1][i]) << i;
}

TEST (ProcessorAudioPath, SwitchingOffFadesToTheDryInputThenSkipsTheModels)
{
    TestProcessor processor;
    processor.configure (2, 2, 96000.0, 1000);
    const auto input = stereoSignal (12000, 96000.0);
    runBlocks (processor, input, 1000);

    processor.write (P::onBypass, 0.0f);
    const auto output = runBlocks (processor, input, 1000);
    EXPECT_NE (output[0][4094], input[0][4094]);   // the last step of the 4096-sample ramp still carries the effect
    for (size_t i = 4095; i < input[0].size(); ++i)
        ASSERT_EQ (output[0][i], input[0][i]) << i;
}

// A host's own bypass, where the format hands it to the processor (the LV2's "enabled" port), sounds
// exactly like the footswitch, off and on again, and leaves the footswitch's stored state alone.
TEST (ProcessorAudioPath, HostBypassFadesOutAndInLikeTheFootswitch)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    const auto input = stereoSignal (24000, rate);

    const auto renderWith = [&] (const std::function<void (TestProcessor&, bool off)>& setOff)
    {
        TestProcessor processor;
        processor.configure (2, 2, rate, blockSize);
        auto first = runBlocks (processor, sliceOf (input, 0, 4800), blockSize);
        setOff (processor, true);
        auto second = runBlocks (processor, sliceOf (input, 4800, 14400), blockSize);
        setOff (processor, false);
        auto third = runBlocks (processor, sliceOf (input, 14400, 24000), blockSize);
        for (size_t channel = 0; channel < first.size(); ++channel)
        {
            first[channel].insert (first[channel].end(), second[channel].begin(), second[channel].end());
            first[channel].insert (first[channel].end(), third[channel].begin(), third[channel].end());
        }
        return std::make_pair (first, processor.getParameter (P::onBypass));
    };

    const auto [footswitch, footswitchAfterItself] = renderWith ([] (TestProcessor& p, bool off) { p.write (P::onBypass, off ? 0.0f : 1.0f); });
    const auto [hostBypass, footswitchAfterHost] = renderWith ([] (TestProcessor& p, bool off) { p.setHostBypassed (off); });

    EXPECT_EQ (firstDifference (footswitch, hostBypass), -1);
    EXPECT_EQ (footswitchAfterItself, 1.0f);
    EXPECT_EQ (footswitchAfterHost, 1.0f);   // the host's bypass never touched it
    // Fully bypassed in the middle: the dry input, as with the footswitch.
    for (size_t i = 9600; i < 14400; ++i)
        ASSERT_EQ (hostBypass[0][i], input[0][i]) << i;
    // Both ramps ran: no jump to the dry signal at the switch.
    EXPECT_NE (hostBypass[0][4801], input[0][4801]);
}

TEST (ProcessorAudioPath, AfterABypassTheEffectStartsOnTheNewSignalWithNoTraceOfTheOld)
{
    // Signal, a bypass over another signal, then 100 ms after the bypass: equal, sample for sample,
    // to an instance that heard silence instead of the first signal.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    const auto first = stereoSignal (9600, rate);
    const auto during = sliceOf (stereoSignal (19200, rate), 9600, 19200);
    const auto after = sliceOf (stereoSignal (24000, rate), 19200, 24000);
    const auto silence = std::vector<std::vector<float>> (2, std::vector<float> (9600, 0.0f));

    struct Bypass { const char* name; std::function<void (TestProcessor&, bool)> set; bool byHost; };
    const Bypass bypasses[] {
        { "the host's own bypass (VST3, VST2)", [] (TestProcessor&, bool) {}, true },
        { "the host's bypass through the plug-in (LV2)", [] (TestProcessor& p, bool on) { p.setHostBypassed (on); }, false },
        { "the footswitch", [] (TestProcessor& p, bool on) { p.write (P::onBypass, on ? 0.0f : 1.0f); }, false },
    };

    for (const auto& bypass : bypasses)
    {
        SCOPED_TRACE (bypass.name);

        const auto render = [&] (const std::vector<std::vector<float>>& before)
        {
            TestProcessor processor;
            processor.configure (2, 2, rate, blockSize);
            processor.write (P::chorusType, 1.0f);   // Tribunal: the longest delays
            processor.write (P::mix, 1.0f);
            runBlocks (processor, before, blockSize);

            bypass.set (processor, true);
            if (bypass.byHost)
            {
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                for (int start = 0; start < 9600; start += blockSize)
                {
                    for (int channel = 0; channel < 2; ++channel)
                        buffer.copyFrom (channel, 0, during[(size_t) channel].data() + start, blockSize);
                    processor.processBlockBypassed (buffer, midi);
                }
            }
            else
            {
                runBlocks (processor, during, blockSize);
            }

            bypass.set (processor, false);
            return runBlocks (processor, after, blockSize);
        };

        EXPECT_EQ (firstDifference (render (first), render (silence)), -1);
    }
}

// A reversal in the middle of the on/off ramp restarts it from the gain reached; the float sum of
// its steps may then end a hair away from the target. The ramp must land on it exactly: fully on
// skips the on/off mix, fully off skips the models.
TEST (ProcessorAudioPath, OnOffRampEndsExactlyOnItsTargetAfterAReversal)
{
    for (const double rate : { 32000.0, 44100.0, 96000.0, 192000.0 })
    {
        const int rampLength = SampleRateClass::shortRampLength ((float) rate);
        for (const int reversalAfter : { 1, rampLength / 3, 2 * rampLength / 3, rampLength - 1 })
        {
            for (const float finalState : { 0.0f, 1.0f })   // off-on-off, on-off-on
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, reversal after " + juce::String (reversalAfter)
                              + (finalState == 0.0f ? ", off-on-off" : ", on-off-on"));
                TestProcessor processor;
                FixedTempoPlayHead playHead;
                playHead.bpm = 120.0;
                processor.setPlayHead (&playHead);
                processor.write (P::onBypass, finalState);
                processor.configure (2, 2, rate, 512);

                processor.write (P::onBypass, 1.0f - finalState);
                runBlocks (processor, stereoSignal (reversalAfter, rate), 512);
                processor.write (P::onBypass, finalState);
                runBlocks (processor, stereoSignal (rampLength + 512, rate), 512);

                EXPECT_EQ (processor.getWetGain(), finalState);

                if (finalState == 0.0f)
                {
                    // Bypassed: the block comes back untouched and the models are not run, so
                    // not even a new host tempo reaches them.
                    playHead.bpm = 90.0;
                    const auto input = stereoSignal (512, rate);
                    EXPECT_EQ (runBlocks (processor, input, 512), input);
                    for (int model = 0; model < 3; ++model)
                        EXPECT_EQ (processor.getModel (model).getTempo(), 120.0f);
                }

                processor.setPlayHead (nullptr);
            }
        }
    }
}

TEST (ProcessorAudioPath, MonoConfigurationsRunTheModelInMonoOrFeedBothOutputs)
{
    TestProcessor monoInMonoOut;
    monoInMonoOut.configure (1, 1, 44100.0, 256);
    const auto input = testSignal (2048, 44100.0);
    const auto mono = runBlocks (monoInMonoOut, { input }, 256);
    ASSERT_EQ (mono.size(), 1u);
    EXPECT_NE (mono[0], input);

    TestProcessor monoInStereoOut;
    monoInStereoOut.configure (1, 2, 44100.0, 256);
    const auto stereo = runBlocks (monoInStereoOut, { input }, 256);
    ASSERT_EQ (stereo.size(), 2u);
    EXPECT_EQ (stereo[0], stereo[1]);   // stereo switch off: one source, the same chorus on both sides
}

TEST (ProcessorAudioPath, HostBlocksLongerThanTheWorkArraysAreProcessedInSlices)
{
    const auto input = stereoSignal (40000, 48000.0);

    TestProcessor small;
    small.configure (2, 2, 48000.0, 500);
    const auto expected = runBlocks (small, input, 500);

    TestProcessor huge;
    huge.configure (2, 2, 48000.0, 500);   // announced 500: work arrays of 16384
    const auto output = runBlocks (huge, input, 40000);

    EXPECT_EQ (output, expected);
}

// Automation on the audio thread toggles every parameter (the stereo switch, sync, the model with its
// switches and fades, the effect with its ramp and bypass); program changes come from the message
// thread in between. Not one allocation, release or mutex lock may happen on the audio thread.
TEST (ProcessorAudioPath, AudioThreadNeitherAllocatesNorLocks)
{
    if (! ScopedAudioThreadGuard::isAvailable())
        GTEST_SKIP() << "the audio-thread guard is not built into sanitizer builds";

    struct Layout { int ins, outs; };
    for (const auto layout : { Layout { 2, 2 }, Layout { 1, 2 }, Layout { 1, 1 } })
    {
        SCOPED_TRACE (juce::String (layout.ins) + "x" + juce::String (layout.outs));
        TestProcessor processor;
        processor.configure (layout.ins, layout.outs, 44100.0, 512);

        const auto signal = testSignal (512, 44100.0);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random random (7351);

        for (int round = 0; round < 18; ++round)
        {
            // Round 0 restores a program before any audio: the first block starts over from it.
            if (round % 4 == 3 || round == 0)
                processor.setCurrentProgram ((round / 4) % 3);

            ScopedAudioThreadGuard guard;

            for (int index = 0; index < ParameterTable::count; ++index)
            {
                const float value = index == P::chorusType ? 0.5f * (float) (round % 3)
                                  : ParameterTable::isSwitch (index) ? (float) ((round + index) % 2)
                                  : random.nextFloat();
                processor.setParameter (index, value);
            }

            // Long enough for the switch delay, the model fade and the on/off ramp to run out.
            for (int block = 0; block < 12; ++block)
            {
                buffer.copyFrom (0, 0, signal.data(), 512);
                buffer.copyFrom (1, 0, signal.data(), 512);
                processor.processBlock (buffer, midi);
            }

            // Now and then seven seconds of silence, long enough for every model to rest; the
            // next round's signal wakes it.
            if (round % 6 == 5)
            {
                for (int block = 0; block < 600; ++block)
                {
                    buffer.clear();
                    processor.processBlock (buffer, midi);
                }

                if (processor.getWetGain() == 1.0f)
                    EXPECT_TRUE (processor.getModel (processor.getPlayingModelIndex()).isAtRest (layout.outs == 2)) << "round " << round;
            }

            const int allocations = guard.allocations(), releases = guard.releases(), locks = guard.mutexLocks();
            ASSERT_EQ (allocations, 0) << "round " << round;
            ASSERT_EQ (releases, 0) << "round " << round;
            ASSERT_EQ (locks, 0) << "round " << round;
        }

        EXPECT_GT (processor.getNumModelSwitches(), 5);
    }
}

TEST (ProcessorTempo, HostTempoReachesTheModelsOnlyWhenItChanges)
{
    TestProcessor processor;
    FixedTempoPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.configure (2, 2, 44100.0, 64);
    const auto input = stereoSignal (64, 44100.0);

    EXPECT_EQ (processor.getModel (0).getTempo(), 120.0f);   // no tempo reported yet

    playHead.bpm = 90.0;
    runBlocks (processor, input, 64);
    for (int model = 0; model < 3; ++model)
        EXPECT_EQ (processor.getModel (model).getTempo(), 90.0f);

    processor.getModel (1).setTempo (33.0f);   // a marker: an unchanged host tempo must not overwrite it
    runBlocks (processor, input, 64);
    EXPECT_EQ (processor.getModel (1).getTempo(), 33.0f);

    playHead.bpm = std::numeric_limits<double>::quiet_NaN();   // a broken host: ignored
    runBlocks (processor, input, 64);
    EXPECT_EQ (processor.getModel (0).getTempo(), 90.0f);

    playHead.bpm = 140.0;
    runBlocks (processor, input, 64);
    EXPECT_EQ (processor.getModel (1).getTempo(), 140.0f);

    processor.setPlayHead (nullptr);
}

TEST (ProcessorLayout, AcceptsTheThreeChannelConfigurations)
{
    TestProcessor processor;
    struct Row { int ins, outs; bool supported; };
    for (const auto& row : { Row { 2, 2, true }, Row { 1, 2, true }, Row { 1, 1, true }, Row { 2, 1, false }, Row { 6, 6, false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (row.ins));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (row.outs));
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), row.supported) << row.ins << "x" << row.outs;
    }
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

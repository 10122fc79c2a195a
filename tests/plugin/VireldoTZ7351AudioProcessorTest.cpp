#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParameterTable::Index;

    std::vector<std::vector<float>> stereoSignal (int length, double sampleRate)
    {
        return { testSignal (length, sampleRate), testSignal (length, sampleRate, 1.3) };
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
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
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

        processor.completeModelSwitch();
        runBlocks (processor, stereoSignal (256, 44100.0), 256);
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

TEST (ProcessorModelSwitch, QuickSeriesOfTypeChangesMakesOneSwitchAfterTheLastOne)
{
    TestProcessor processor;
    processor.configure (2, 2, 44100.0, 256);

    processor.write (P::chorusType, 0.5f);
    processor.clockMs += 30.0;
    processor.write (P::chorusType, 1.0f);

    processor.serviceModelSwitch (processor.clockMs + 49.0);   // 79 ms after the first write, 49 after the second
    EXPECT_EQ (processor.getNumModelSwitchRequests(), 0);
    processor.serviceModelSwitch (processor.clockMs + 50.0);
    processor.serviceModelSwitch (processor.clockMs + 80.0);
    EXPECT_EQ (processor.getNumModelSwitchRequests(), 1);

    runBlocks (processor, stereoSignal (256, 44100.0), 256);
    EXPECT_EQ (processor.getPlayingModelIndex(), 0);
    EXPECT_EQ (processor.getIncomingModelIndex(), 2);
    EXPECT_TRUE (processor.isCrossfading());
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
        processor.completeModelSwitch();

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

TEST (ProcessorModelSwitch, ReturningToThePlayingModelMidFadeKeepsTheOutputContinuous)
{
    TestProcessor processor;
    processor.configure (2, 2, 48000.0, 32);
    processor.write (P::chorusType, 1.0f);
    processor.completeModelSwitch();

    const auto input = stereoSignal (48000, 48000.0);
    std::vector<std::vector<float>> firstHalf { std::vector<float> (input[0].begin(), input[0].begin() + 1024),
                                                std::vector<float> (input[1].begin(), input[1].begin() + 1024) };
    auto before = runBlocks (processor, firstHalf, 32);
    ASSERT_TRUE (processor.isCrossfading());

    processor.write (P::chorusType, 0.0f);   // back to the model still playing
    processor.completeModelSwitch();
    std::vector<std::vector<float>> rest { std::vector<float> (input[0].begin() + 1024, input[0].end()),
                                           std::vector<float> (input[1].begin() + 1024, input[1].end()) };
    auto after = runBlocks (processor, rest, 32);

    EXPECT_FALSE (processor.isCrossfading());
    EXPECT_EQ (processor.getPlayingModelIndex(), 0);

    // No step larger than the signal itself makes between neighbouring samples.
    float largestStep = 0.0f;
    float previous = before[0].back();
    for (size_t i = 0; i < 64; ++i)
    {
        largestStep = std::max (largestStep, std::abs (after[0][i] - previous));
        previous = after[0][i];
    }
    EXPECT_LT (largestStep, 0.1f);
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

TEST (ProcessorAudioPath, ProcessingDoesNotAllocate)
{
#if defined (__SANITIZE_THREAD__) || defined (__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocation counting is off in sanitizer builds";
#endif
    TestProcessor processor;
    processor.configure (2, 2, 44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 40000);
    juce::MidiBuffer midi;
    buffer.clear();

    processor.write (P::chorusType, 1.0f);
    processor.write (P::depth, 0.9f);
    processor.write (P::sync, 1.0f);
    processor.completeModelSwitch();

    ScopedAllocationCounter allocations;
    for (int block = 0; block < 4; ++block)
    {
        processor.write (P::onBypass, block == 2 ? 0.0f : 1.0f);
        processor.processBlock (buffer, midi);
    }
    EXPECT_EQ (allocations.count(), 0);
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

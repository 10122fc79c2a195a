#include "ModelTestSupport.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

// The three models heard through the processor, as a host drives them.

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

using P = ParameterTable::Index;
using ModelTest::sweptDelayRangeMs;

TEST (ModelsInProcessor, EveryTypeSweepsItsDelayBetweenBaseAndBasePlusDepth)
{
    // Wet only, depth 0.5 (5.005 ms), the right input silent so the left output is the left wet path.
    for (float type : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (type);
        TestProcessor processor;
        processor.write (P::chorusType, type);
        processor.write (P::mix, 1.0f);
        processor.write (P::depth, 0.5f);
        processor.write (P::rate, 0.3f);
        processor.configure (2, 2, 48000.0, 512);

        const auto input = ModelTest::noise (48000 * 4, 0.2f);
        const auto outputs = runBlocks (processor, { input, std::vector<float> (input.size(), 0.0f) }, 512);
        const auto [shortest, longest] = sweptDelayRangeMs (input, outputs[0], 48000.0);
        EXPECT_NEAR (shortest, 7.0, 0.35);
        EXPECT_NEAR (longest, 7.0 + 5.005, 0.35);
    }
}

TEST (ModelsInProcessor, TypeChangeCrossFadesWithoutAJump)
{
    for (auto [from, to] : { std::pair { 0.0f, 0.5f }, { 0.5f, 1.0f }, { 1.0f, 0.0f } })
    {
        SCOPED_TRACE (to);
        TestProcessor processor;
        processor.write (P::chorusType, from);
        processor.configure (2, 2, 48000.0, 512);

        const auto input = testSignal (48000, 48000.0);
        const std::vector<float> firstHalf (input.begin(), input.begin() + 24064), rest (input.begin() + 24064, input.end());
        const auto before = runBlocks (processor, { firstHalf, firstHalf }, 512);

        // A jump would be far larger than the biggest step the input itself makes between samples.
        float inputStep = 0.0f;

        for (size_t i = 1; i < input.size(); ++i)
            inputStep = std::max (inputStep, std::abs (input[i] - input[i - 1]));

        processor.write (P::chorusType, to);   // the switch follows 50 ms into the rest
        const auto after = runBlocks (processor, { rest, rest }, 512);
        EXPECT_EQ (processor.getNumModelSwitches(), 1);
        EXPECT_FALSE (processor.isCrossfading());

        float largestStep = std::abs (after[0][0] - before[0].back());

        for (size_t i = 1; i < 8192; ++i)
            largestStep = std::max (largestStep, std::abs (after[0][i] - after[0][i - 1]));

        EXPECT_LT (largestStep, 1.5f * inputStep);
    }
}

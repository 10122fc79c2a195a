/*
 * Runs one set of typed tests against three chorus models, so behaviour they have in common is
 * checked the same way on each. Most tests bring a model to a known state with prepareModel,
 * change parameters or tempo, run noise through it and compare samples or getters. A parameter
 * change during playback takes two calls: setParameter stores the value and parameterChanged makes
 * the running model act on it. Where bit-exact equality is expected, a second instance prepared
 * with the same settings serves as the reference, since processing changes a model's state.
 */
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace ModelTest;

/** What the three models share: parameter protocol, rate rule, engage fade, block frame. */
template <typename Model>
class ChorusModelTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no state leaks between tests; loops inside
    // one test do reuse this object.
    Model subject;
};

using ModelTypes = ::testing::Types<CE2Chorus, DimensionCChorus, TriChorus>;
TYPED_TEST_SUITE (ChorusModelTest, ModelTypes);

TYPED_TEST (ChorusModelTest, ConstructedWithTheParameterTable)
{
    auto& model = this->subject;
    EXPECT_EQ (model.getNumParameters(), 8);
    EXPECT_EQ (model.getTempo(), 120.0f);
    EXPECT_EQ (model.getNumInputs(), 1);
    EXPECT_EQ (model.getNumOutputs(), 1);
    EXPECT_EQ (model.getBlockSize(), 0);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_STREQ (model.getParameterName (i), ModelParameterTable::entries[i].name);
        EXPECT_EQ (model.getParameter (i), ModelParameterTable::entries[i].defaultValue);
    }

    EXPECT_STREQ (model.getParameterName (8), "");
    EXPECT_STREQ (model.getParameterName (-1), "");
    EXPECT_EQ (model.getDefaultParameterValue (6), 0.0f);

    // Writes outside 0 to 7 must be ignored; the loop below checks that they did not spill into a
    // neighbouring parameter.
    model.setParameter (9, 0.9f);
    model.setParameter (-1, 0.9f);

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (model.getParameter (i), ModelParameterTable::entries[i].defaultValue);
}

TYPED_TEST (ChorusModelTest, DefaultsAfterPrepare)
{
    prepareModel (this->subject, 44100.0f);
    EXPECT_NEAR (this->subject.getLfoFrequency(), (std::pow (81.0, 0.2) - 1.0) * 0.25, 1e-5);
    EXPECT_NEAR (this->subject.getLfoFrequency(), 0.352, 1e-3);
    EXPECT_EQ (this->subject.getLfoIncrement(), this->subject.getLfoFrequency() * 1024.0f / 44100.0f);   // snapped
    EXPECT_NEAR (this->subject.getDepthMs(), 2.008f, 1e-6f);
    // Parameter 0 at 1 means engaged, and prepare goes straight to that state without a fade-in.
    EXPECT_EQ (this->subject.getEngageState(), ChorusModel::EngageState::Engaged);
}

TYPED_TEST (ChorusModelTest, RateRuleFreeAndSynced)
{
    struct Case { float rate, rateSync, syncOn, tempo; double hz, tolerance; };

    // Free rate is (81^rate - 1) / 4 Hz, so 0.5 gives (9 - 1) / 4 = 2 Hz, with a floor of 0.01 Hz
    // that rate 0 hits. The synced cases keep rate at 0.2, which would give 0.352 Hz, to show that
    // it is ignored. Zero and negative tempos fall back to the same floor.
    for (const Case c : { Case { 0.0f, 0.0f, 0.0f, 120.0f, 0.01, 1e-7 }, Case { 0.5f, 0.0f, 0.0f, 120.0f, 2.0, 1e-5 },
                          Case { 1.0f, 0.0f, 0.0f, 120.0f, 20.0, 1e-4 }, Case { 0.2f, 0.16666667f, 1.0f, 120.0f, 0.5, 1e-6 },
                          Case { 0.2f, 0.0f, 1.0f, 120.0f, 0.0625, 1e-7 }, Case { 0.2f, 1.0f, 1.0f, 120.0f, 24.096, 1e-3 },
                          Case { 0.2f, 0.5f, 1.0f, 0.0f, 0.01, 1e-7 }, Case { 0.2f, 0.5f, 1.0f, -50.0f, 0.01, 1e-7 } })
    {
        // The tempo is set first so that prepare computes the rate from it; set afterwards, it
        // would wait for the next block.
        this->subject.setTempo (c.tempo);
        prepareModel (this->subject, 44100.0f, { { 1, c.rate }, { 2, c.rateSync }, { 7, c.syncOn } });
        EXPECT_NEAR (this->subject.getLfoFrequency(), c.hz, c.tolerance) << c.rate << " " << c.rateSync << " " << c.tempo;
    }
}

TYPED_TEST (ChorusModelTest, TempoReachesTheLfoAtTheNextBlockOnlyWhenSynced)
{
    auto& model = this->subject;
    prepareModel (model, 48000.0f, { { 2, 8.0f / 18.0f } });   // "1/4"
    std::vector<float> block (64, 0.0f);

    model.setTempo (90.0f);
    runMono (model, block);
    EXPECT_NEAR (model.getLfoFrequency(), 0.352, 1e-3);   // free rate: tempo stored, not applied

    model.setParameter (7, 1.0f);
    model.parameterChanged (7);
    EXPECT_NEAR (model.getLfoFrequency(), 1.5, 1e-5);   // switching sync on uses the latest tempo

    // The new tempo must not show until a block is processed, hence the same 1.5 Hz before the run
    // and 2 Hz after it.
    model.setTempo (120.0f);
    EXPECT_NEAR (model.getLfoFrequency(), 1.5, 1e-5);
    runMono (model, block);
    EXPECT_NEAR (model.getLfoFrequency(), 2.0, 1e-5);
}

TYPED_TEST (ChorusModelTest, TempoThatIsNotANumberKeepsTheLastRate)
{
    auto& model = this->subject;
    // Sync has to be on, otherwise the bad tempo would never reach the rate calculation.
    prepareModel (model, 44100.0f, { { 7, 1.0f } });
    std::vector<float> block (256, 0.1f);
    runMono (model, block);
    const float before = model.getLfoFrequency();

    for (float tempo : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        model.setTempo (tempo);
        runMono (model, block);
        // Forces a recalculation outside the block path, which must also keep the old rate.
        model.parameterChanged (2);
        EXPECT_EQ (model.getLfoFrequency(), before);

        for (float x : block)
            ASSERT_TRUE (std::isfinite (x));
    }
}

TYPED_TEST (ChorusModelTest, DepthMapping)
{
    for (auto [value, ms] : { std::pair { 0.2f, 2.008f }, { 0.0f, 0.01f }, { 1.0f, 10.0f } })
    {
        // Depth is 0.01 + 9.99 * value in ms, so 0.2 gives 2.008. The getter follows the stored
        // parameter without prepare or parameterChanged.
        this->subject.setParameter (3, value);
        EXPECT_NEAR (this->subject.getDepthMs(), ms, 1e-6f);
    }
}

TYPED_TEST (ChorusModelTest, DisengageFadeLastsTheRampLengthPlusOneFrame)
{
    // Compare frame by frame with an engaged twin and with the input: the processed share falls by
    // exactly 1/2048 per frame at 44100 Hz, and frame 2049 is the first fully unprocessed one.
    auto& model = this->subject;
    TypeParam twin;
    prepareModel (model, 44100.0f);
    prepareModel (twin, 44100.0f);

    const auto input = noise (4096);
    auto processed = input;
    // The twin gets the same input in one 4096-frame block, as the fading model does below, so
    // only the fade separates the two outputs.
    runMono (twin, processed, 4096);

    model.setParameter (0, 0.0f);
    model.parameterChanged (0);
    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::FadingOut);
    auto faded = input;
    runMono (model, faded, 4096);

    for (int k : { 0, 1, 1000, 2047, 2048 })
    {
        // At k = 1000 the dry share is 1000 / 2048, about 0.488; it reaches 1 at k = 2048.
        const float dry = (float) k / 2048.0f;
        EXPECT_FLOAT_EQ (faded[(size_t) k], input[(size_t) k] * dry + processed[(size_t) k] * (1.0f - dry)) << k;
    }

    EXPECT_EQ (faded[0], processed[0]);
    EXPECT_EQ (faded[2048], input[2048]);
    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::Bypassed);

    // Bypassed: the buffer passes unchanged and nothing advances.
    const float increment = model.getLfoIncrement();
    auto later = noise (1000, 0.5f, 99u);
    const auto copy = later;
    runMono (model, later);
    EXPECT_EQ (later, copy);
    EXPECT_EQ (model.getLfoIncrement(), increment);

    model.setParameter (0, 1.0f);
    model.parameterChanged (0);
    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::FadingIn);
    // Only 1000 frames are available here, fewer than the 2048 of the ramp, so the fade-in is
    // still under way afterwards. The 2000 frames that follow complete it.
    runMono (model, later, 4096);
    EXPECT_EQ (later[0], copy[0]);   // the first frame of a fade-in is still the unprocessed input
    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::FadingIn);
    auto rest = noise (2000);
    runMono (model, rest, 2000);
    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::Engaged);
}

TYPED_TEST (ChorusModelTest, StereoFadeUsesTheSameGainsOnBothChannels)
{
    auto& model = this->subject;
    prepareModel (model, 44100.0f);
    model.setParameter (0, 0.0f);
    model.parameterChanged (0);
    auto left = noise (3000), right = left;
    // Blocks of 512 make the fade cross several block boundaries, so its position has to carry
    // over between calls.
    runStereo (model, left, right);

    if (! model.isStereoRequested())
    {
        EXPECT_EQ (left, right);
    }

    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::Bypassed);
}

TYPED_TEST (ChorusModelTest, SilentAfterResetWithoutPrepare)
{
    auto& model = this->subject;
    prepareModel (model, 44100.0f);
    model.reset();
    auto block = noise (2000);
    model.prepare();   // engaged again, then reset once more: filters silent until the next prepare
    model.reset();
    runMono (model, block);

    // Tribunal's dry path is unfiltered; the others pass everything through silent sections.
    if (std::strcmp (model.getName(), "TriChorus") != 0)
    {
        for (float x : block)
            ASSERT_EQ (x, 0.0f);
    }
}

TYPED_TEST (ChorusModelTest, EqualInputsGiveEqualOutputsOnlyWithoutStereoOn)
{
    auto& model = this->subject;

    for (float stereo : { 0.0f, 1.0f })
    {
        // Full depth gives the widest sweep, 10 ms, and one differing sample is enough for the
        // inequality below.
        prepareModel (model, 48000.0f, { { 6, stereo }, { 3, 1.0f } });
        auto left = noise (48000), right = left;
        runStereo (model, left, right);

        if (stereo > 0.0f)
        {
            EXPECT_NE (left, right);
        }
        else
        {
            EXPECT_EQ (left, right);
        }
    }
}

TYPED_TEST (ChorusModelTest, MonoChainEqualsTheLeftChannelOfTheStereoChainWithEqualInputs)
{
    // Pairing the channels must not change a single bit of the per-channel arithmetic.
    TypeParam mono, stereo;
    prepareModel (mono, 44100.0f, { { 3, 0.7f }, { 1, 0.6f } });
    prepareModel (stereo, 44100.0f, { { 3, 0.7f }, { 1, 0.6f } });
    auto monoSignal = noise (20000);
    auto left = monoSignal, right = monoSignal;
    runMono (mono, monoSignal);
    runStereo (stereo, left, right);
    EXPECT_EQ (monoSignal, left);
}

TYPED_TEST (ChorusModelTest, ProcessDispatchesByInputCount)
{
    auto& model = this->subject;
    TypeParam reference;
    prepareModel (model, 44100.0f);
    prepareModel (reference, 44100.0f);

    // The constant 0.7 on the right would show up if it were mixed into the left or left in place
    // instead of being overwritten.
    auto left = noise (1000), right = std::vector<float> (1000, 0.7f);
    auto expected = left;
    reference.processMono (expected.data(), 1000);
    model.process (left.data(), right.data(), 1000);   // one input: mono, copied to the right
    EXPECT_EQ (left, expected);
    EXPECT_EQ (right, expected);
}

TYPED_TEST (ChorusModelTest, LongBlockGrowsTheFadeBuffers)
{
    auto& model = this->subject;
    prepareModel (model, 44100.0f);
    // Shrinks the block size far below the 5000 frames processed next, while a fade needs the dry
    // and the processed signal at once. processMono is called directly because runMono would split
    // the signal into blocks of 512.
    model.setBlockSize (16);
    model.setParameter (0, 0.0f);
    model.parameterChanged (0);
    auto block = noise (5000);
    model.processMono (block.data(), 5000);
    EXPECT_EQ (model.getBlockSize(), 5000);
    EXPECT_EQ (model.getEngageState(), ChorusModel::EngageState::Bypassed);
}

TYPED_TEST (ChorusModelTest, WetDelaySweepsBetweenBaseDelayAndBasePlusDepth)
{
    // Wet only, and find the lag of the strongest correlation in short windows: it must move between
    // 7 ms and 7 ms + depth (here 5.005 ms), give or take the filters' group delay. The right input
    // is silent, so the left output carries the left wet path alone (no cross signal).
    auto& model = this->subject;
    const float fs = 48000.0f;
    // Rate 0.3 is about 0.68 Hz, so the windows, which start after one second, cover about two
    // full sweeps and meet both extremes.
    prepareModel (model, fs, { { 4, 1.0f }, { 3, 0.5f }, { 1, 0.3f } });
    const auto input = noise ((int) fs * 4, 0.2f);
    auto output = input;
    std::vector<float> silentRight (input.size(), 0.0f);
    runStereo (model, output, silentRight);

    // At 48 kHz the expected range is 336 to about 576 samples, inside the helper's search range
    // of 250 to 700. A larger depth or another sample rate could push the true lag outside it.
    const auto [shortest, longest] = sweptDelayRangeMs (input, output, fs);
    EXPECT_NEAR (shortest, 7.0, 0.35);
    EXPECT_NEAR (longest, 7.0 + 5.005, 0.35);
}

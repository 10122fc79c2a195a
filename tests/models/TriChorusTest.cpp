/*
 * Runs TriChorus directly on noise, a constant and a level change, and checks the dry path, the
 * crossing between channels and the output gain. Each test prepares a model with index and value
 * pairs that override its parameters, then processes buffers in place, so the buffer passed in
 * holds the output afterwards.
 */
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace ModelTest;

TEST (TriChorus, MixZeroPassesTheInputSampleForSample)
{
    for (float stereo : { 0.0f, 1.0f })
    {
        TriChorus model;
        prepareModel (model, 44100.0f, { { 4, 0.0f }, { 6, stereo } });
        const auto input = noise (20000);
        auto mono = input, left = input, right = noise (20000, 0.3f, 7u);
        // runStereo overwrites both buffers, so the right input is copied first for the
        // comparison.
        const auto rightInput = right;
        runMono (model, mono);
        EXPECT_EQ (mono, input);

        TriChorus stereoModel;
        prepareModel (stereoModel, 44100.0f, { { 4, 0.0f }, { 6, stereo } });
        runStereo (stereoModel, left, right);
        EXPECT_EQ (left, input);
        EXPECT_EQ (right, rightInput);
    }
}

TEST (TriChorus, DcPassesOnlyThroughTheDryHalf)
{
    TriChorus model;
    prepareModel (model, 44100.0f);
    // Three seconds of a constant let the start-up settle before the last sample is read: half of
    // 0.1 is left, 0.05.
    std::vector<float> dc (44100 * 3, 0.1f);
    runMono (model, dc);
    EXPECT_NEAR (dc.back(), 0.05f, 1e-5f);
}

TEST (TriChorus, LeftInputReachesTheRightOutputOnlyThroughTheCentreVoice)
{
    TriChorus spread, centreMuted;
    prepareModel (spread, 48000.0f, { { 6, 1.0f } });
    auto left = noise (24000);
    std::vector<float> right (left.size(), 0.0f);
    runStereo (spread, left, right);
    EXPECT_GT (rms (right, 4800, right.size()), 1e-3);

    // Without "StereoOn" the channels are separate chains: nothing crosses over.
    prepareModel (centreMuted, 48000.0f, { { 6, 0.0f } });
    auto left2 = noise (24000);
    std::vector<float> right2 (left2.size(), 0.0f);
    runStereo (centreMuted, left2, right2);
    EXPECT_EQ (rms (right2, 0, right2.size()), 0.0);
}

TEST (TriChorus, LevelChangeGlidesOverTheGainRamp)
{
    // With Mix 0 the output is the input times the output gain, so the gain can be read off directly.
    TriChorus model;
    prepareModel (model, 44100.0f, { { 4, 0.0f } });
    model.setParameter (5, 0.25f);
    model.parameterChanged (5);

    std::vector<float> ones (4096, 1.0f);
    runMono (model, ones, 4096);

    // The gain falls from 1 to 0.5 in 2048 equal steps, the first already on sample 0. Sample 1023
    // has taken 1024 steps, so it is at 1 - 0.25 = 0.75, and sample 2047 lands exactly on 0.5.
    EXPECT_NEAR (ones[0], 1.0f - 0.5f / 2048.0f, 1e-6f);
    EXPECT_NEAR (ones[1023], 0.75f, 1e-6f);
    EXPECT_GT (ones[2046], 0.5f);
    EXPECT_EQ (ones[2047], 0.5f);
    EXPECT_EQ (ones[4095], 0.5f);
}

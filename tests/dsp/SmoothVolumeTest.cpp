/*
 * Checks a volume stage that multiplies samples by a gain moving linearly towards a target.
 * setTarget stores the target and startRamp begins the move, which then advances as samples are
 * processed. The fixture resets the stage before each test, so the first ramp in a test jumps.
 */
#include "dsp/SmoothVolume.h"

#include <gtest/gtest.h>

#include <utility>

class SmoothVolumeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        volume.setSampleRate (44100.0f);
        volume.reset();
    }

    double step()
    {
        double x = 1.0;
        volume.processMono (x);
        return x;
    }

    SmoothVolume volume;
};

TEST_F (SmoothVolumeTest, RampLengthFollowsTheRateClass)
{
    // The length doubles with the rate class so that the ramp time stays similar: 1024 / 22050,
    // 2048 / 44100 and 4096 / 88200 are all about 46 ms.
    for (auto [rate, length] : { std::pair { 22050.0f, 1024 }, { 44100.0f, 2048 }, { 88200.0f, 4096 }, { 192000.0f, 8192 } })
    {
        volume.setSampleRate (rate);
        EXPECT_EQ (volume.getRampLength(), length);
    }
}

TEST_F (SmoothVolumeTest, FirstRampAfterResetJumpsLaterOnesGlide)
{
    volume.setTarget (0.5f);
    volume.startRamp();
    EXPECT_EQ (step(), 0.5);

    volume.setTarget (1.0f);
    volume.startRamp();

    for (int n = 1; n < 2048; ++n)
    {
        const double g = step();
        ASSERT_LT (g, 1.0) << n;
        // The gain moves by 0.5 / 2048 per sample and reaches the target exactly on sample 2048.
        ASSERT_NEAR (g, 0.5 + 0.5 * n / 2048.0, 1e-12);
    }

    EXPECT_EQ (step(), 1.0);
    EXPECT_EQ (step(), 1.0);
}

TEST_F (SmoothVolumeTest, SetTargetAloneDoesNotMoveTheGain)
{
    volume.setTarget (0.8f);
    volume.startRamp();

    for (int n = 0; n < 2048; ++n)
        step();

    volume.setTarget (0.1f);

    for (int n = 0; n < 5000; ++n)
        ASSERT_EQ (step(), (double) 0.8f);
}

TEST_F (SmoothVolumeTest, RestartedRampGlidesFromThePresentGain)
{
    volume.setTarget (0.0f);
    volume.startRamp();
    volume.setTarget (1.0f);
    volume.startRamp();

    for (int n = 0; n < 1024; ++n)
        step();

    const double reached = volume.getCurrentGain();
    volume.setTarget (0.0f);
    volume.startRamp();
    // The first ramp jumped to 0 and half of the second brought the gain to about 0.5. The restart
    // spends a full 2048 samples from there, so its first step is 0.5 / 2048.
    EXPECT_NEAR (step(), reached - reached / 2048.0, 1e-12);
}

TEST_F (SmoothVolumeTest, StereoAndMonoApplyTheSameGain)
{
    volume.setTarget (0.25f);
    volume.startRamp();
    double l = 2.0, r = -4.0;
    volume.processStereo (l, r);
    EXPECT_EQ (l, 0.5);
    EXPECT_EQ (r, -1.0);
}

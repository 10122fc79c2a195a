#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace ModelTest;

TEST (DimensionCChorus, DryPathIsFlatAfterEmphasisAndMakeUpGain)
{
    struct Case { double hz, db, tolerance; };

    for (const Case c : { Case { 10.0, -5.99, 0.02 }, Case { 100.0, -0.10, 0.01 }, Case { 1000.0, -0.013, 0.003 },
                          Case { 5000.0, -0.013, 0.003 }, Case { 20000.0, -0.013, 0.003 } })
    {
        DimensionCChorus model;
        prepareModel (model, 44100.0f, { { 4, 0.0f } });
        EXPECT_NEAR (monoGainDb (model, c.hz, 44100.0), c.db, c.tolerance) << c.hz;
    }
}

TEST (DimensionCChorus, RightOutputCarriesOnlyTheCrossSignalOfTheLeftInput)
{
    for (float mix : { 0.5f, 0.0f })
    {
        DimensionCChorus model;
        prepareModel (model, 48000.0f, { { 4, mix } });
        auto left = noise (24000);
        std::vector<float> right (left.size(), 0.0f);
        runStereo (model, left, right);

        const double rightLevel = rms (right, 4800, right.size());

        if (mix == 0.0f)
        {
            EXPECT_EQ (rightLevel, 0.0);
        }
        else
        {
            EXPECT_GT (rightLevel, 0.01 * rms (left, 4800, left.size()));
        }
    }
}

TEST (DimensionCChorus, MonoAddsTheCrossSignalBackIntoTheSameChannel)
{
    // The mono chain equals the left output of the crossed stereo chain fed the same signal on both sides.
    DimensionCChorus mono, stereo;
    prepareModel (mono, 48000.0f);
    prepareModel (stereo, 48000.0f);
    auto monoSignal = noise (20000), left = monoSignal, right = monoSignal;
    runMono (mono, monoSignal);
    runStereo (stereo, left, right);
    EXPECT_EQ (monoSignal, left);
}

TEST (DimensionCChorus, CrossGainFollowsTheWetGain)
{
    // With the wet path muted by Mix 0 the cross path is muted too: the output is the dry path alone.
    DimensionCChorus muted, reference;
    prepareModel (muted, 44100.0f, { { 4, 0.0f } });
    prepareModel (reference, 44100.0f, { { 4, 0.0f }, { 3, 1.0f } });
    auto a = noise (10000), b = a;
    runMono (muted, a);
    runMono (reference, b);
    EXPECT_EQ (a, b);   // depth does not matter when neither wet nor cross is heard
}

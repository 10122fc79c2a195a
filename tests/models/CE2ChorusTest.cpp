#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace ModelTest;

TEST (CE2Chorus, DryPathIsTheInputThroughTheTwoDcBlockers)
{
    // Mix 0: pre- and de-emphasis cancel and only the 10 Hz high-passes remain.
    struct Case { double hz, db, tolerance; };

    for (const Case c : { Case { 10.0, -6.03, 0.02 }, Case { 50.0, -0.35, 0.01 }, Case { 1000.0, -0.013, 0.002 } })
    {
        CE2Chorus model;
        prepareModel (model, 44100.0f, { { 4, 0.0f } });
        EXPECT_NEAR (monoGainDb (model, c.hz, 44100.0), c.db, c.tolerance) << c.hz;
    }
}

/*
 * Checks the in-place saturation curve at chosen points, then requires the two-argument form to
 * give exactly what two separate calls give.
 */
#include "dsp/models/BbdSaturation.h"

#include <gtest/gtest.h>

TEST (BbdSaturation, CurveValuesAndLimits)
{
    // The output limits, about 1.857 and -1.879; the zero tolerances below demand that inputs of 3
    // and 100, and their negatives, land on them exactly.
    const double upper = 1.1960587333780515 + 0.6609375555555556;
    const double lower = -2.539808733338052 + 0.6609375555555556;
    struct Case { double in, out, tolerance; };

    for (const Case c : { Case { 0.0, 0.0, 0.0 }, Case { 0.5, 0.540, 1e-3 }, Case { -0.5, -0.540, 1e-3 },
                          Case { 1.0, 1.037, 1e-3 }, Case { -1.0, -1.040, 1e-3 }, Case { 3.0, upper, 0.0 },
                          Case { -3.0, lower, 0.0 }, Case { 100.0, upper, 0.0 }, Case { -100.0, lower, 0.0 } })
    {
        double x = c.in;
        bbdSaturate (x);
        EXPECT_NEAR (x, c.out, c.tolerance) << c.in;
    }

    double plus = 0.5, minus = -0.5;
    bbdSaturate (plus, minus);
    EXPECT_GT (-minus, plus);   // the asymmetry around the bias

    double small = 1e-6;
    bbdSaturate (small);
    EXPECT_NEAR (small / 1e-6, 1.094, 1e-3);   // small-signal gain at zero
}

TEST (BbdSaturation, PairedFormMatchesTheSingleForm)
{
    // Each step feeds x and -x together, so both arguments visit both signs over the sweep.
    for (double x = -5.0; x <= 5.0; x += 0.01237)
    {
        double a = x, b = -x, single = x, singleNeg = -x;
        bbdSaturate (a, b);
        bbdSaturate (single);
        bbdSaturate (singleNeg);
        ASSERT_EQ (a, single);
        ASSERT_EQ (b, singleNeg);
    }
}

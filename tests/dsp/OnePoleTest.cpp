/*
 * Runs a one-pole filter through its stereo, mono and high-pass calls and compares the results
 * with closed-form values. The sample rate and corner frequency are set before any sample is
 * filtered, because the coefficients follow from both. The last test relies on the mono call and
 * the left stereo channel sharing one history.
 */
#include "dsp/OnePole.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (OnePole, PassesTheSignalAfterInitialise)
{
    OnePole pole;
    pole.clear();
    pole.initialise();

    for (double x : { 1.0, -0.5, 3.25 })
    {
        double l = x, r = -x, m = x;
        pole.processStereo (l, r);
        pole.processMono (m);
        EXPECT_EQ (l, x);
        EXPECT_EQ (r, -x);
        EXPECT_EQ (m, x);
    }
}

TEST (OnePole, CoefficientsFromTheCorner)
{
    OnePole pole;
    pole.setSampleRate (44100.0f);
    pole.setFrequency (10.0f);
    // The pole is exp(-2 pi f / fs); here 2 pi * 10 / 44100 = 0.001425, giving 0.998576. With a1 =
    // -p and b0 = 1 - p the gain at DC is b0 / (1 + a1) = 1.
    const double p = std::exp (-2.0 * 3.141592653589793 * 10.0 / 44100.0);
    EXPECT_NEAR (p, 0.99857, 1e-5);
    EXPECT_DOUBLE_EQ (pole.getA1(), -p);
    EXPECT_DOUBLE_EQ (pole.getB0(), 1.0 - p);
    EXPECT_EQ (pole.getFrequency(), 10.0f);
}

TEST (OnePole, LowPassSettlesAtDcAndHighPassRemovesIt)
{
    OnePole low, high;

    for (auto* pole : { &low, &high })
    {
        pole->setSampleRate (48000.0f);
        pole->setFrequency (50.0f);
        pole->clear();
    }

    double l = 0.0, h = 0.0;

    // One second at 48 kHz: with a 50 Hz corner the start-up error shrinks by about exp(-314), far
    // below the 1e-12 tolerance.
    for (int n = 0; n < 48000; ++n)
    {
        l = 0.3;
        low.processMono (l);
        h = high.highPass (0.3);
    }

    EXPECT_NEAR (l, 0.3, 1e-12);
    EXPECT_NEAR (h, 0.0, 1e-12);
}

TEST (OnePole, ChannelsAreIndependent)
{
    OnePole a, b;

    for (auto* pole : { &a, &b })
    {
        pole->setSampleRate (44100.0f);
        pole->setFrequency (1000.0f);
    }

    for (int n = 0; n < 100; ++n)
    {
        // The left input keeps changing while the right stays constant, so leakage between
        // channels would make r and r2 differ.
        double l = n % 3, r = -1.0, m = n % 3, unused = 0.0, r2 = -1.0;
        a.processStereo (l, r);
        b.processMono (m);
        b.processStereo (unused, r2);   // the mono call shares the left state; the right is untouched by it
        (void) unused;
        EXPECT_EQ (r, r2);
    }
}

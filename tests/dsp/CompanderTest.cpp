#include "dsp/Compressor.h"
#include "dsp/Expander.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
template <typename Stage>
Stage makeStage (float sampleRate)
{
    Stage stage;
    stage.setSampleRate (sampleRate);
    stage.setCapacitance (4.7e-7f);
    stage.reset();
    stage.update();
    return stage;
}

const double detectorCoefficient = 1.0 - std::exp (-2.0 * 3.141592653589793 * (double) (1.0f / (4.7e-7f * 62831.855f)) / 44100.0);
}

TEST (Compander, DetectorCornerComesFromTheRcConstant)
{
    auto compressor = makeStage<Compressor> (44100.0f);
    EXPECT_EQ (compressor.getDetector().getFrequency(), 1.0f / (4.7e-7f * 62831.855f));
    EXPECT_NEAR (compressor.getDetector().getFrequency(), 33.86, 0.01);
    EXPECT_NEAR (compressor.getDetector().getB0(), 4.81e-3, 1e-5);
    EXPECT_DOUBLE_EQ (compressor.getDetector().getB0(), detectorCoefficient);
}

TEST (Compander, CompressorConvergesToTheSquareRoot)
{
    auto compressor = makeStage<Compressor> (44100.0f);
    struct Check { int sample; double value, tolerance; };
    const Check checks[] { { 1, 51.94, 0.01 }, { 2, 0.98, 0.01 }, { 100, 0.59, 0.01 }, { 1000, 0.5, 1e-4 } };
    int next = 0;

    for (int n = 1; n <= 1000; ++n)
    {
        double x = 0.25;
        compressor.processMono (x);

        if (n == checks[next].sample)
        {
            EXPECT_NEAR (x, checks[next].value, checks[next].tolerance) << n;
            ++next;
        }
    }

    EXPECT_EQ (next, 4);
}

TEST (Compander, ExpanderConvergesToTheSquare)
{
    auto expander = makeStage<Expander> (44100.0f);
    double x = 0.25;
    expander.processMono (x);
    EXPECT_DOUBLE_EQ (x, 0.25 * 0.25 * detectorCoefficient);

    for (int n = 0; n < 5000; ++n)
    {
        x = 0.25;
        expander.processMono (x);
    }

    EXPECT_NEAR (x, 0.0625, 1e-9);
}

TEST (Compander, ExpandingTheCompressedSignalRestoresItsLevel)
{
    auto compressor = makeStage<Compressor> (44100.0f);
    auto expander = makeStage<Expander> (44100.0f);
    double y = 0.0;

    for (int n = 0; n < 20000; ++n)
    {
        y = 0.2;
        compressor.processMono (y);
        expander.processMono (y);
    }

    EXPECT_NEAR (y, 0.2, 1e-6);
}

TEST (Compander, ZeroInGivesZeroOut)
{
    auto compressor = makeStage<Compressor> (44100.0f);
    auto expander = makeStage<Expander> (44100.0f);

    for (int n = 0; n < 100; ++n)
    {
        double a = n < 50 ? 0.9 : 0.0, b = a;
        compressor.processMono (a);
        expander.processMono (b);

        if (n >= 50)
        {
            EXPECT_EQ (a, 0.0);
            EXPECT_EQ (b, 0.0);
        }
    }
}

TEST (Compander, WithoutUpdateTheDetectorPassesItsInput)
{
    Compressor compressor;
    Expander expander;
    double c = 0.5, e = 0.5;
    compressor.processMono (c);   // previous output 1.0 after clear
    expander.processMono (e);
    EXPECT_EQ (c, 0.5);
    EXPECT_EQ (e, 0.25);
}

template <typename Stage>
void expectIndependentChannelsMatchingMono()
{
    auto stereo = makeStage<Stage> (48000.0f), mono = makeStage<Stage> (48000.0f), rightOnly = makeStage<Stage> (48000.0f);

    for (int n = 0; n < 2000; ++n)
    {
        const double left = std::sin (0.02 * n), right = n % 50 < 25 ? 0.1 : -0.7;
        double l = left, r = right, m = left, unused = 0.0, r2 = right;
        stereo.processStereo (l, r);
        mono.processMono (m);
        rightOnly.processStereo (unused, r2);
        ASSERT_EQ (l, m);
        ASSERT_EQ (r, r2);
    }
}

TEST (Compander, StereoChannelsAreIndependentAndMatchMono)
{
    expectIndependentChannelsMatchingMono<Compressor>();
    expectIndependentChannelsMatchingMono<Expander>();
}

TEST (Compander, CompressorGainIsLimitedByTheFloor)
{
    auto compressor = makeStage<Compressor> (44100.0f);
    double x = 0.0;

    for (int n = 0; n < 100000; ++n)
    {
        x = 1e-12;
        compressor.processMono (x);
    }

    EXPECT_NEAR (x, 1e-12 / (double) 3e-6f, 1e-12);
}

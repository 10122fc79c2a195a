/*
 * Drives a compressor and an expander sample by sample and checks their settled levels, their
 * limits and their stereo paths. The compressor divides its input by a smoothed level of its own
 * previous output, so a steady level settles at its square root. The expander multiplies its input
 * by the smoothed level of that same input and settles at the square, so the two in series cancel.
 * Both stages keep state from sample to sample, so the checked numbers depend on how many samples
 * went before.
 */
#include "dsp/Compressor.h"
#include "dsp/Expander.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

namespace
{
// Works for either stage because both offer the same four set-up calls. The update comes last,
// after the rate and the capacitance it depends on; without it the detector would not smooth at
// all.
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

// One-pole smoothing coefficient, 1 - exp(-2 pi f / rate), for 44100 Hz only: f = 33.86 Hz gives
// about 0.00481. The corner is worked out in single precision and then widened, so that it carries
// the same rounding as the stage's own float frequency.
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

TEST (Compander, CompressorConvergesToTheSquareRootWithItsOutputBounded)
{
    // A constant input into a fresh compressor, or into one that has heard a second of silence: the
    // empty detector would give an enormous first sample; the bound holds it at 10 sqrt (input).
    struct Check { int sample; double value, tolerance; };
    // The checks must be in ascending order of sample, counted from 1, because the loop only moves
    // forward through them. The last must fall on the loop's final sample, 1000, or the index
    // would run past the array.
    struct Case { int zerosBefore; double input; Check checks[4]; };
    const Case cases[] {
        { 0,     0.25, { { 1, 5.0, 1e-12 },    { 2, 5.0, 1e-12 }, { 100, 0.6365, 1e-4 }, { 1000, 0.5, 1e-4 } } },
        { 44100, 0.5,  { { 1, 7.0711, 1e-4 },  { 2, 7.0711, 1e-4 }, { 100, 0.9007, 1e-4 }, { 1000, 0.7071, 1e-4 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        auto compressor = makeStage<Compressor> (44100.0f);

        for (int n = 0; n < c.zerosBefore; ++n)
        {
            double zero = 0.0;
            compressor.processMono (zero);
        }

        int next = 0;

        for (int n = 1; n <= 1000; ++n)
        {
            double x = c.input;
            compressor.processMono (x);

            if (n == c.checks[next].sample)
            {
                EXPECT_NEAR (x, c.checks[next].value, c.checks[next].tolerance) << n;
                ++next;
            }
        }

        // Proves that all four checks were reached; a sample number out of order would otherwise
        // be skipped unnoticed.
        EXPECT_EQ (next, 4);
    }
}

TEST (Compander, CompressorOutputNeverExceedsTenTimesTheRootOfItsInput)
{
    // Bursts over five decades of level separated by silences of random length, so the detector is
    // often empty when a burst starts; the bound must hold on every sample of both channels.
    std::mt19937 random (20261214u);
    // The seed fixes the raw generator output, but the standard leaves this distribution's mapping
    // to the library, so the exact signal can differ between platforms.
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    auto compressor = makeStage<Compressor> (48000.0f);
    int samplesOnTheBound = 0;

    for (int burst = 0; burst < 60; ++burst)
    {
        const int silence = (int) (random() % 20000u), length = 1 + (int) (random() % 3000u);
        // The exponent runs from 0 to -4.995, so scale lies between 1 and about 0.00001.
        const double scale = std::pow (10.0, -5.0 * (double) (random() % 1000u) / 1000.0);

        for (int n = 0; n < silence + length; ++n)
        {
            const double left = n < silence ? 0.0 : scale * uniform (random), right = scale * uniform (random);
            double l = left, r = right;
            compressor.processStereo (l, r);

            for (auto [in, out] : { std::pair { left, l }, { right, r } })
            {
                const double bound = 10.0 * std::sqrt (std::abs (in));
                ASSERT_LE (std::abs (out), bound * (1.0 + 1e-12)) << "burst " << burst << ", sample " << n;
                // Counts outputs that sit on the bound to within rounding. A zero input never
                // counts, since 0 > 0 is false.
                samplesOnTheBound += std::abs (out) > bound * (1.0 - 1e-12) ? 1 : 0;
            }
        }
    }

    // Without a sample on the bound, the loop would pass even if the limiting had never come into
    // play.
    EXPECT_GT (samplesOnTheBound, 0);
}

TEST (Compander, ExpanderConvergesToTheSquare)
{
    auto expander = makeStage<Expander> (44100.0f);
    double x = 0.25;
    expander.processMono (x);
    // The first sample shows the detector starting from empty: it has moved only one coefficient's
    // worth towards 0.25, so the gain is 0.25 x 0.00481.
    EXPECT_DOUBLE_EQ (x, 0.25 * 0.25 * detectorCoefficient);

    // After 5000 samples the detector's remaining error is about exp(-24), far inside the
    // tolerance.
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

    // The compressor settles at sqrt(0.2) = 0.4472, and the expander squares that back to 0.2.
    EXPECT_NEAR (y, 0.2, 1e-6);
}

TEST (Compander, ZeroInGivesZeroOut)
{
    auto compressor = makeStage<Compressor> (44100.0f);
    auto expander = makeStage<Expander> (44100.0f);

    for (int n = 0; n < 100; ++n)
    {
        // Fifty loud samples charge both detectors first, so the zeros that follow meet a working
        // gain and not an empty state.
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
    // With an unsmoothed detector the compressor gives 0.5 / 1.0 = 0.5 and the expander 0.5 x 0.5
    // = 0.25.
    EXPECT_EQ (c, 0.5);
    EXPECT_EQ (e, 0.25);
}

// Compares a stereo stage with a mono stage fed the left signal and with a stereo stage whose left
// input is silent. Equality is exact, so any leak between channels or a different order of
// arithmetic fails. The function returns void because the ASSERT macros need that.
template <typename Stage>
void expectIndependentChannelsMatchingMono()
{
    auto stereo = makeStage<Stage> (48000.0f), mono = makeStage<Stage> (48000.0f), rightOnly = makeStage<Stage> (48000.0f);

    for (int n = 0; n < 2000; ++n)
    {
        // Each channel falls silent at its own time, so the output bound engages at different moments.
        const double left = n >= 500 && n < 900 ? 0.0 : std::sin (0.02 * n);
        const double right = n >= 1200 && n < 1500 ? 0.0 : n % 50 < 25 ? 0.1 : -0.7;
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

    // The settled output is 1e-12 / 3e-6 = 3.3e-7. Without the floor it would settle at the square
    // root, 1e-6; the output bound, 1e-5, is too high to be what limits it here.
    EXPECT_NEAR (x, 1e-12 / (double) 3e-6f, 1e-12);
}

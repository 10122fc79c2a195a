/*
 * Checks filter sections of first, second and fourth order that turn analog transfer functions
 * into digital coefficients with the bilinear transform. Polynomials are given in ascending powers
 * of s, denominator first. The sample rate has to be set before the design call, which is when it
 * takes effect. Results are compared with hand-expanded coefficients, with the analog response at
 * warped frequencies, and between sections fed the same signal.
 */
#include "dsp/SZBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

template <typename Section>
Section makeSection (float sampleRate, const std::vector<double>& den, const std::vector<double>& num)
{
    Section section;
    section.setSampleRate (sampleRate);
    // The section receives bare pointers without a length, so both lists must hold order + 1
    // entries: two for SZBase1s, three for SZBase2s, five for SZBase4s.
    section.setAnalogCoefficients (den.data(), num.data());
    return section;
}

/** Steady-state gain of a section at a digital frequency, measured by running a sine through it. */
template <typename Section>
double measuredGain (Section& section, double frequencyHz, double sampleRate)
{
    // One section is measured at several frequencies in turn, so the history of the previous sine
    // has to go. The coefficients survive clear.
    section.clear();
    const double w = 2.0 * pi * frequencyHz / sampleRate;
    // The first 20000 samples let the transient die out. The input has amplitude 1, so the largest
    // output after that is the gain. Samples can miss the true crest slightly (9000 Hz at 44100 Hz
    // visits just 49 phases), which the caller's tolerance absorbs.
    const int settle = 20000, measure = 20000;
    double peak = 0.0;

    for (int n = 0; n < settle + measure; ++n)
    {
        double x = std::sin (w * n);
        section.processMono (x);

        if (n >= settle)
            peak = std::max (peak, std::abs (x));
    }

    return peak;
}

std::complex<double> analogResponse (const std::vector<double>& den, const std::vector<double>& num, double omega)
{
    const std::complex<double> s (0.0, omega);
    std::complex<double> n = 0.0, d = 0.0, power = 1.0;

    // power holds s^k, so both polynomials are summed from the constant term upwards. The loop
    // counts den, so num must be at least as long.
    for (size_t k = 0; k < den.size(); ++k)
    {
        n += num[k] * power;
        d += den[k] * power;
        power *= s;
    }

    return n / d;
}
}

TEST (SZBase, FirstOrderLowPassCoefficients)
{
    const double tau = 1.0 / (2.0 * pi * 1000.0);
    auto section = makeSection<SZBase1s> (44100.0f, { 1.0, tau }, { 1.0, 0.0 });
    // Replacing s by 2 fs (1 - 1/z) / (1 + 1/z) and clearing the fraction turns 1 + tau s into (1
    // + kTau) + (1 - kTau) / z. Here kTau = 88200 / 6283.2 = 14.04, so a0 = 15.04 and a1 = -13.04
    // / 15.04 = -0.867. getA0 returns the divisor itself; the other coefficients are already
    // divided by it.
    const double kTau = 88200.0 * tau;

    EXPECT_NEAR (section.getA0(), 1.0 + kTau, 1e-12);
    EXPECT_NEAR (section.getA0(), 15.037, 1e-3);
    EXPECT_NEAR (section.getB (0), 1.0 / (1.0 + kTau), 1e-15);
    EXPECT_NEAR (section.getB (1), 1.0 / (1.0 + kTau), 1e-15);
    EXPECT_NEAR (section.getA (1), (1.0 - kTau) / (1.0 + kTau), 1e-15);
    EXPECT_NEAR (section.getA (1), -0.867, 1e-3);
}

TEST (SZBase, SecondOrderButterworthCoefficients)
{
    const double w = 2.0 * pi * 1000.0, k = 88200.0;
    auto section = makeSection<SZBase2s> (44100.0f, { 1.0, std::sqrt (2.0) / w, 1.0 / (w * w) }, { 1.0, 0.0, 0.0 });
    // With k / w = 14.04 the terms are 1 + 19.85 + 197.05 = 217.9. The numerator 1 becomes (1 +
    // 1/z)^2, hence the 1 : 2 : 1 pattern in the b coefficients.
    const double a0 = 1.0 + std::sqrt (2.0) * k / w + k * k / (w * w);

    EXPECT_NEAR (section.getA0(), a0, 1e-9);
    EXPECT_NEAR (section.getA (1), (2.0 - 2.0 * k * k / (w * w)) / a0, 1e-14);
    EXPECT_NEAR (section.getA (1), -1.799, 1e-3);
    EXPECT_NEAR (section.getA (2), (1.0 - std::sqrt (2.0) * k / w + k * k / (w * w)) / a0, 1e-14);
    EXPECT_NEAR (section.getA (2), 0.818, 1e-3);
    EXPECT_NEAR (section.getB (0), 1.0 / a0, 1e-16);
    EXPECT_NEAR (section.getB (0), 4.59e-3, 1e-5);
    EXPECT_NEAR (section.getB (1), 2.0 / a0, 1e-16);
    EXPECT_NEAR (section.getB (2), 1.0 / a0, 1e-16);
}

TEST (SZBase, FourthOrderResponseFollowsTheAnalogPolynomialAtWarpedFrequencies)
{
    // A band-pass like the BBD anti-aliasing filters: coupling zero at DC, third-order roll-off.
    const std::vector<double> den { 1, 0.0037241, 1.63467e-7, 3.7072002e-12, 4.197006e-17 };
    const std::vector<double> num { 0, 0.0033, 0, 0, 0 };
    const double fs = 44100.0;
    auto section = makeSection<SZBase4s> ((float) fs, den, num);

    // The warping grows towards Nyquist: 15000 Hz corresponds to about 25.6 kHz on the analog
    // side, so comparing at the unwarped frequency would fail there.
    for (double f : { 100.0, 1000.0, 5000.0, 9000.0, 15000.0 })
    {
        // The bilinear transform maps digital frequency f onto the analog frequency 2 fs tan(pi f / fs).
        const double omega = 2.0 * fs * std::tan (pi * f / fs);
        const double expected = std::abs (analogResponse (den, num, omega));
        EXPECT_NEAR (measuredGain (section, f, fs), expected, 2e-3 * expected + 1e-6) << f << " Hz";
    }
}

TEST (SZBase, GainAtDcAndNyquistAreTheEndCoefficientRatios)
{
    auto section = makeSection<SZBase2s> (48000.0f, { 47000, 6253.209, 0.293797 }, { -33000, -3308.8407, -0.88407 });
    // The denominator sums start at 1 because a0 has been divided out. Plain sums evaluate the
    // section at z = 1 (DC), alternating sums at z = -1 (Nyquist).
    double sumB = 0, sumA = 1, altB = 0, altA = 1;

    for (int n = 0; n <= 2; ++n)
    {
        sumB += section.getB (n);
        altB += (n % 2 == 0 ? 1 : -1) * section.getB (n);

        if (n > 0)
        {
            sumA += section.getA (n);
            altA += (n % 2 == 0 ? 1 : -1) * section.getA (n);
        }
    }

    // DC maps to s = 0, leaving the ratio of the constant terms, about -0.702. Nyquist maps to
    // infinite s, leaving the ratio of the highest terms, about -3.009.
    EXPECT_NEAR (sumB / sumA, -33000.0 / 47000.0, 1e-9);
    EXPECT_NEAR (altB / altA, -0.88407 / 0.293797, 1e-6);
}

TEST (SZBase, SilentAfterInitialiseAndReset)
{
    auto section = makeSection<SZBase4s> (44100.0f, { 1, 2, 3, 4, 5 }, { 5, 4, 3, 2, 1 });
    double l = 0.7, r = -0.3;
    section.processStereo (l, r);
    EXPECT_NE (l, 0.0);

    // Unlike clear, reset also removes the coefficients: the very first input afterwards gives 0,
    // so the section needs a new design before it passes signal again.
    section.reset();

    for (double x : { 1.0, -1.0, 1e6, 0.25 })
    {
        double left = x, right = -x, mono = x;
        section.processStereo (left, right);
        section.processMono (mono);
        EXPECT_EQ (left, 0.0);
        EXPECT_EQ (right, 0.0);
        EXPECT_EQ (mono, 0.0);
    }
}

TEST (SZBase, NumeratorEqualToDenominatorPassesTheSignal)
{
    const std::vector<double> poly { 1, 0.0121812, 5.369548e-7, 1.22045088e-11, 1.38501198e-16 };
    // Equal polynomials give equal a and b coefficients, so the transfer function is 1 and the
    // output differs from the input by rounding alone, from the first sample on.
    auto section = makeSection<SZBase4s> (44100.0f, poly, poly);

    for (int n = 0; n < 200; ++n)
    {
        const double x = std::sin (0.05 * n) + 0.1;
        double y = x;
        section.processMono (y);
        EXPECT_NEAR (y, x, 1e-9);
    }
}

TEST (SZBase, ChannelsAreIndependentAndMonoSharesTheLeftHistory)
{
    const std::vector<double> den { 1, 0.1000803, 1.13070268e-6, 9.99004732e-12, 1.8612e-17 };
    const std::vector<double> num { 0, 0.1, 0, 0, 0 };
    auto stereo = makeSection<SZBase4s> (44100.0f, den, num);
    auto mono = makeSection<SZBase4s> (44100.0f, den, num);
    // Its left input is held at 0, so a match with the right channel of stereo shows that the left
    // signal has no influence there.
    auto rightOnly = makeSection<SZBase4s> (44100.0f, den, num);

    for (int n = 0; n < 500; ++n)
    {
        double l = std::sin (0.01 * n), r = n % 7 == 0 ? 1.0 : -0.5;
        double m = l, ro = r, unused = 0.0;
        stereo.processStereo (l, r);
        mono.processMono (m);
        rightOnly.processStereo (unused, ro);
        ASSERT_EQ (l, m) << n;
        ASSERT_EQ (r, ro) << n;
    }
}

TEST (SZBase, SampleRateTakesEffectAtTheNextDesign)
{
    const std::vector<double> den { 1, 1e-4 }, num { 1, 0 };
    auto section = makeSection<SZBase1s> (44100.0f, den, num);
    const double before = section.getB (0);

    section.setSampleRate (96000.0f);
    // Setting the rate leaves the coefficients as they are until setAnalogCoefficients runs again.
    EXPECT_EQ (section.getB (0), before);

    section.setAnalogCoefficients (den.data(), num.data());
    EXPECT_NE (section.getB (0), before);
}

TEST (SZBase, DecayNeverProducesDenormals)
{
    auto section = makeSection<SZBase2s> (44100.0f, { 1, 1e-3, 1e-7 }, { 1, 0, 0 });
    double x = 1.0;
    section.processMono (x);

    // The slower pole lies near 1127 rad/s, so over these 4.5 seconds an unguarded tail would
    // shrink by about exp(-5100) and cross the subnormal range below 2.2e-308.
    for (int n = 0; n < 200000; ++n)
    {
        x = 0.0;
        section.processMono (x);
        ASSERT_NE (std::fpclassify (x), FP_SUBNORMAL);
    }

    // The guard quantises the tail to steps of about 1e-36; what is left is a tiny limit cycle or zero.
    EXPECT_LT (std::abs (x), 1e-30);
}

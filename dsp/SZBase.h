#pragma once

#include "BilinearTransform.h"
#include "ModuleBase.h"
#include "StereoSample.h"

#include <cmath>
#include <cstddef>

/** An analog filter, given as a ratio of polynomials in s, run as a digital recursive filter of the
    same order through the bilinear transform (no prewarping, so corners close to half the sample
    rate land lower than in the analog circuit). */
class SZBase : public ModuleBase
{
public:
    /** Analog polynomials in ascending powers of s (s in rad/s), order + 1 values each, denominator first.
        Computes the digital coefficients for the current sample rate; the histories are kept. */
    virtual void setAnalogCoefficients (const double* denominator, const double* numerator) noexcept = 0;
};

/** A section of order N: normalised direct-form coefficients, an input and an output history per channel.
    Silent until its owner's update() gives it coefficients. */
template <int Order>
class SZSection : public SZBase
{
public:
    static constexpr int order = Order;
    static constexpr std::size_t numCoefficients = (std::size_t) Order + 1;
    static constexpr std::size_t historyLength = (std::size_t) Order;

    SZSection() noexcept
    {
        clear();
        initialise();
    }

    void clear() noexcept override
    {
        for (int k = 0; k < Order; ++k)
        {
            inputHistory[k] = Stereo::both (0.0);
            outputHistory[k] = Stereo::both (0.0);
        }
    }

    /** Every coefficient 0 except a0: the section outputs exactly 0 whatever comes in. */
    void initialise() noexcept override
    {
        a0 = 1.0;

        for (int k = 0; k <= Order; ++k)
        {
            a[k] = Stereo::both (0.0);
            b[k] = Stereo::both (0.0);
        }
    }

    void setAnalogCoefficients (const double* denominator, const double* numerator) noexcept override
    {
        const double k = 2.0 * (double) sampleRate;
        double den[numCoefficients], num[numCoefficients];
        BilinearTransform::transform (denominator, Order, k, den);
        BilinearTransform::transform (numerator, Order, k, num);

        a0 = den[0];
        a[0] = Stereo::both (0.0);

        for (int n = 1; n <= Order; ++n)
            a[n] = Stereo::both (den[n] / den[0]);

        for (int n = 0; n <= Order; ++n)
            b[n] = Stereo::both (num[n] / den[0]);
    }

    void processStereo (double& left, double& right) noexcept override { Stereo::processAsPair (*this, left, right); }

    void processMono (double& sample) noexcept override
    {
        double y = b[0][0] * sample;

        for (int k = 1; k <= Order; ++k)
            y = y + b[k][0] * inputHistory[k - 1][0];

        for (int k = 1; k <= Order; ++k)
            y = y - a[k][0] * outputHistory[k - 1][0];

        y = settle (y);

        for (int k = Order - 1; k > 0; --k)
        {
            inputHistory[k][0] = inputHistory[k - 1][0];
            outputHistory[k][0] = outputHistory[k - 1][0];
        }

        inputHistory[0][0] = sample;
        outputHistory[0][0] = y;
        sample = y;
    }

    /** Both channels at once; the same arithmetic as processMono in each lane. */
    void processPair (StereoSample& x) noexcept
    {
        StereoSample y = b[0] * x;

        for (int k = 1; k <= Order; ++k)
            y = y + b[k] * inputHistory[k - 1];

        for (int k = 1; k <= Order; ++k)
            y = y - a[k] * outputHistory[k - 1];

        y = settle (y);

        for (int k = Order - 1; k > 0; --k)
        {
            inputHistory[k] = inputHistory[k - 1];
            outputHistory[k] = outputHistory[k - 1];
        }

        inputHistory[0] = x;
        outputHistory[0] = y;
        x = y;
    }

    /** The largest magnitude in either channel's histories: how far the section is from rest. */
    double largestStateMagnitude() const noexcept
    {
        double largest = 0.0;

        for (int k = 0; k < Order; ++k)
            for (int lane = 0; lane < 2; ++lane)
                largest = largerOf (largest, largerOf (std::abs (inputHistory[k][lane]), std::abs (outputHistory[k][lane])));

        return largest;
    }

    /** The digital denominator before normalisation (A0), and the normalised coefficients. */
    double getA0() const noexcept          { return a0; }
    double getA (int n) const noexcept     { return a[n][0]; }
    double getB (int n) const noexcept     { return b[n][0]; }

private:
    /** Adding and removing a tiny offset flushes results below about 1e-36 to exact zeros, so a decaying
        recursion ends in silence instead of denormal numbers, which are slow on most processors. */
    template <typename Sample>
    static Sample settle (Sample y) noexcept
    {
        constexpr double denormalGuard = 1e-20;
        return (y - denormalGuard) + denormalGuard;
    }

    double a0 = 1.0;
    StereoSample a[numCoefficients];   // a[0] unused; both lanes hold the same coefficient
    StereoSample b[numCoefficients];
    StereoSample inputHistory[historyLength];    // x1 ... xN, newest first; lane 0 left, lane 1 right
    StereoSample outputHistory[historyLength];   // y1 ... yN
};

/** First-order section (emphasis filters). */
class SZBase1s : public SZSection<1> {};

/** Second-order section (emphasis and cross filters). */
class SZBase2s : public SZSection<2> {};

/** Fourth-order section (anti-aliasing and reconstruction filters). */
class SZBase4s : public SZSection<4> {};

#pragma once

#include "../StereoSample.h"

/** The soft clipping of a bucket-brigade chip driven hard: a cubic around the bias point of the
    charge transfer stages (0.74), flattened into constant limits close to where its slope reaches
    zero. Zero stays exactly zero; the asymmetry around the bias adds even harmonics. */
namespace BbdSaturation
{
    constexpr double bias = 0.74;
    constexpr double upperKnee = 1.811737835407257;
    constexpr double lowerKnee = -3.311737847328186;
    constexpr double upperLimit = 1.1960587333780515;
    constexpr double lowerLimit = -2.539808733338052;
    constexpr double squareTerm = 0.125;
    constexpr double cubeTerm = 0.0555555555555556;
    constexpr double offset = 0.125;
    constexpr double zeroCorrection = 0.6609375555555556;   // brings the curve back through 0 at 0

    /** The curve relative to the bias, before the limits. */
    template <typename Sample>
    inline Sample cubic (Sample y) noexcept
    {
        return y - (squareTerm * y) * y - ((cubeTerm * y) * y) * y + offset;
    }
}

inline void bbdSaturate (double& sample) noexcept
{
    using namespace BbdSaturation;
    const double y = sample - bias;
    double g = cubic (y);
    g = y >= upperKnee ? upperLimit : g;
    g = y <= lowerKnee ? lowerLimit : g;
    sample = g + zeroCorrection;
}

/** Both channels at once, with the arithmetic of the single-sample form in each lane. */
inline void bbdSaturate (StereoSample& samples) noexcept
{
    using namespace BbdSaturation;
    const StereoSample y = samples - bias;
    StereoSample g = cubic (y);
    g = y >= upperKnee ? Stereo::both (upperLimit) : g;
    g = y <= lowerKnee ? Stereo::both (lowerLimit) : g;
    samples = g + zeroCorrection;
}

inline void bbdSaturate (double& a, double& b) noexcept
{
    StereoSample pair { a, b };
    bbdSaturate (pair);
    a = pair[0];
    b = pair[1];
}

#pragma once

#include "ModuleBase.h"
#include "StereoSample.h"

#include <cmath>

/** First-order low-pass y = (1 - p) x + p y[-1], p = e^(-2 pi f / fs): an RC stage. One coefficient
    pair for both channels, separate state. Subtracting its output from its input gives the matching
    first-order high-pass (DC blocking); it also serves as the level detector of the compander. */
class OnePole final : public ModuleBase
{
public:
    OnePole() noexcept = default;

    /** Sets the corner at once (no smoothing) for the current sample rate. */
    void setFrequency (float hz) noexcept;
    float getFrequency() const noexcept { return frequency; }

    void clear() noexcept override { state = Stereo::both (0.0); }

    /** Unity pass-through until setFrequency. */
    void initialise() noexcept override
    {
        b0 = Stereo::both (1.0);
        a1 = Stereo::both (0.0);
        frequency = 0.0f;
    }

    void processStereo (double& left, double& right) noexcept override { Stereo::processAsPair (*this, left, right); }

    void processMono (double& sample) noexcept override
    {
        sample = b0[0] * sample - a1[0] * state[0];
        state[0] = sample;
    }

    void processPair (StereoSample& x) noexcept
    {
        x = b0 * x - a1 * state;
        state = x;
    }

    /** x minus the low-pass of x: the complementary high-pass (left state for a double). */
    template <typename Sample>
    Sample highPass (Sample x) noexcept
    {
        Sample low = x;
        processSample (*this, low);
        return x - low;
    }

    /** The larger of the two states' magnitudes: how far the stage is from rest. */
    double largestStateMagnitude() const noexcept { return largerOf (std::abs (state[0]), std::abs (state[1])); }

    double getB0() const noexcept { return b0[0]; }
    double getA1() const noexcept { return a1[0]; }

private:
    float frequency = 0.0f;
    StereoSample b0 { 1.0, 1.0 };   // input coefficient, 1 - p
    StereoSample a1 { 0.0, 0.0 };   // feedback coefficient, -p (y = b0 x - a1 y[-1])
    StereoSample state { 0.0, 0.0 };   // previous output; lane 0 left, lane 1 right
};

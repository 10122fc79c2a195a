#pragma once

#include "CommonBase.h"
#include "StereoSample.h"

#include <cstdint>

/** A gain stage whose gain moves in a straight line to a new target over a rate-dependent number of
    samples (1024 to 8192), so level, wet and dry changes never click. The first ramp after reset()
    jumps straight to the target. */
class SmoothVolume final : public CommonBase
{
public:
    SmoothVolume() noexcept = default;

    /** Picks the ramp length from the sample rate class. */
    void setSampleRate (float hz) noexcept override;

    /** Gain 0, no ramp, and the next startRamp() snaps to the target; the target itself is kept. */
    void reset() noexcept override;

    /** Stores the target; the gain does not move until startRamp(). */
    void setTarget (float gain) noexcept { targetGain = (double) gain; }

    /** Glides from the present gain to the target (restarting any running ramp). */
    void startRamp() noexcept;

    void processStereo (double& left, double& right) noexcept override
    {
        advanceRamp();
        left *= currentGain;
        right *= currentGain;
    }

    void processMono (double& sample) noexcept override
    {
        advanceRamp();
        sample *= currentGain;
    }

    void processPair (StereoSample& x) noexcept
    {
        advanceRamp();
        x = x * currentGain;
    }

    /** numSamples of a ramp's motion with no signal to scale, exactly as processing would move it. */
    void advance (int numSamples) noexcept
    {
        for (int k = 0; k < numSamples && rampCount < rampLength; ++k)
            advanceRamp();
    }

    double getCurrentGain() const noexcept { return currentGain; }
    double getTargetGain() const noexcept  { return targetGain; }
    int getRampLength() const noexcept     { return rampLength; }

private:
    void advanceRamp() noexcept
    {
        if (rampCount < rampLength)
        {
            ++rampCount;
            currentGain += gainStep;

            if (rampCount == rampLength)
                currentGain = targetGain;   // land exactly, whatever the steps added up to
        }
    }

    double currentGain = 0.0;
    double targetGain = 0.0;
    double gainStep = 0.0;
    std::int16_t rampCount = 0;
    bool snapOnNextRamp = true;
    int rampLength = 2048;
    double rampLengthValue = 2048.0;
};

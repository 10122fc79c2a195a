/*
 * Prepares the gain ramps: the length comes from the sample rate, the step from the distance left
 * to the target.
 */
#include "SmoothVolume.h"

#include "SampleRateClass.h"

void SmoothVolume::setSampleRate (float hz) noexcept
{
    CommonBase::setSampleRate (hz);
    rampLength = SampleRateClass::shortRampLength (hz);
    rampLengthValue = (double) rampLength;
}

void SmoothVolume::reset() noexcept
{
    snapOnNextRamp = true;
    rampCount = 0;
    currentGain = 0.0;
    gainStep = 0.0;
}

void SmoothVolume::startRamp() noexcept
{
    if (snapOnNextRamp)
    {
        // After a snap the distance is zero, so this ramp's step is 0.
        currentGain = targetGain;
        snapOnNextRamp = false;
    }

    rampCount = 0;
    gainStep = (targetGain - currentGain) * (1.0 / rampLengthValue);
}

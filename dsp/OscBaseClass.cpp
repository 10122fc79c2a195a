/*
 * Prepares the increment glide that advance() carries out sample by sample. After setFrequency()
 * or a new sample rate, update() recomputes the target, and advance() starts a glide when it
 * differs from lastTarget.
 */
#include "OscBaseClass.h"

#include "SampleRateClass.h"

#include <cmath>

OscBaseClass::OscBaseClass() noexcept
{
    clear();
    initialise();
}

void OscBaseClass::setSampleRate (float hz) noexcept
{
    DspBase::setSampleRate (hz);
    rampLength = SampleRateClass::shortRampLength (hz);
    inverseRampLength = 1.0f / (float) rampLength;
}

void OscBaseClass::clear() noexcept
{
    targetIncrement = 0.0f;
    incrementStep = 0.0f;
    currentIncrement = 0.0f;
    lastTarget = 0.0f;
}

void OscBaseClass::initialise() noexcept
{
    frequency = 0.0f;
    rampCount = 0;
}

void OscBaseClass::update() noexcept
{
    targetIncrement = frequency / sampleRate;
}

void OscBaseClass::snapRate() noexcept
{
    currentIncrement = targetIncrement;
    // Matching lastTarget keeps the next advance() from starting a new glide.
    lastTarget = targetIncrement;
    incrementStep = 0.0f;
    rampCount = rampLength;
}

float OscBaseClass::wrappedPhase (float phase) noexcept
{
    if (! std::isfinite (phase))
        return 0.0f;

    const float wrapped = std::fmod (phase, (float) tableSize);
    const float inside = wrapped < 0.0f ? wrapped + (float) tableSize : wrapped;
    // A tiny negative such as -0.000001 plus 1024 rounds to 1024 in single precision, one past the
    // last entry, so it becomes 0.
    return inside < (float) tableSize ? inside : 0.0f;
}

#include "ModulatingDelayLine.h"

#include "SampleRateClass.h"

#include <algorithm>
#include <cmath>
#include <new>

ModulatingDelayLine::ModulatingDelayLine() noexcept
{
    clear();
    initialise();
}

void ModulatingDelayLine::setSampleRate (float hz) noexcept
{
    DspBase::setSampleRate (hz);
    delayRampLength = SampleRateClass::delayRampLength (hz);
    depthRampLength = SampleRateClass::shortRampLength (hz);

    const double samples = (double) bufferMs * 0.001 * (double) hz;
    const int length = samples > 0.0 && samples < 1.0e9 ? (int) samples : 0;   // a broken rate gives no buffer

    buffer.reset (length > 0 ? new (std::nothrow) double[(size_t) length]() : nullptr);
    bufferLength = buffer != nullptr ? length : 0;
    writeIndex = 0;
}

void ModulatingDelayLine::clear() noexcept
{
    writeIndex = 0;
    readPosition = 0.0f;

    if (buffer != nullptr)
        std::fill (buffer.get(), buffer.get() + (size_t) bufferLength, 0.0);
}

void ModulatingDelayLine::initialise() noexcept
{
    targetDelayMs = 0.0f;
    writeIndex = 0;
    readPosition = 0.0f;
}

void ModulatingDelayLine::update() noexcept
{
    writeIndex = 0;
    delayRampCount = 0;
    depthRampCount = 0;
    delayStep = (targetDelayMs - currentDelayMs) / (float) delayRampLength;
    depthStep = (targetDepthMs - currentDepthMs) / (float) depthRampLength;
    readPosition = -(targetDelayMs + targetDepthMs) * 0.001f * sampleRate;
}

void ModulatingDelayLine::setDelay (float ms) noexcept { targetDelayMs = std::min (ms, maxDelayMs); }
void ModulatingDelayLine::setDepth (float ms) noexcept { targetDepthMs = std::min (ms, maxDepthMs); }

void ModulatingDelayLine::startDelayRamp() noexcept
{
    delayStep = (targetDelayMs - currentDelayMs) / (float) delayRampLength;
    delayRampCount = 0;
}

void ModulatingDelayLine::startDepthRamp() noexcept
{
    depthStep = (targetDepthMs - currentDepthMs) / (float) depthRampLength;
    depthRampCount = 0;
}

void ModulatingDelayLine::snapToTargets() noexcept
{
    currentDelayMs = targetDelayMs;
    currentDepthMs = targetDepthMs;
    delayStep = 0.0f;
    depthStep = 0.0f;
    delayRampCount = delayRampLength;
    depthRampCount = depthRampLength;
    writeIndex = 0;
    readPosition = -(targetDelayMs + targetDepthMs) * 0.001f * sampleRate;

    if (buffer != nullptr)
        std::fill (buffer.get(), buffer.get() + (size_t) bufferLength, 0.0);
}

bool ModulatingDelayLine::sweepsInStepWith (const ModulatingDelayLine& other) const noexcept
{
    return sampleRate == other.sampleRate
        && bufferLength == other.bufferLength
        && writeIndex == other.writeIndex
        && targetDelayMs == other.targetDelayMs && currentDelayMs == other.currentDelayMs
        && delayStep == other.delayStep
        && delayRampCount == other.delayRampCount && delayRampLength == other.delayRampLength
        && targetDepthMs == other.targetDepthMs && currentDepthMs == other.currentDepthMs
        && depthStep == other.depthStep
        && depthRampCount == other.depthRampCount && depthRampLength == other.depthRampLength;
}

void ModulatingDelayLine::processOutside (double& sample, float position) noexcept
{
    if (bufferLength == 0)
    {
        sample = 0.0;   // no buffer before the first setSampleRate: silence
        return;
    }

    buffer[(size_t) writeIndex] = sample;

    int index = writeIndex;   // a position that is not a number reads the sample just written
    double frac = 0.0;

    if (std::isfinite (position))
    {
        const double whole = std::floor ((double) position);
        double wrapped = std::fmod (whole, (double) bufferLength);

        if (wrapped < 0.0)
            wrapped += (double) bufferLength;

        index = std::min ((int) wrapped, bufferLength - 1);
        frac = (double) (position - (float) whole);
    }

    const int next = index + 1 < bufferLength ? index + 1 : 0;
    advanceWriteIndex();
    sample = (1.0 - frac) * buffer[(size_t) index] + frac * buffer[(size_t) next];
}

/*
 * Keeps a circular buffer where each sample is written at writeIndex and read back some
 * milliseconds behind it, and manages everything around that per-sample path. setSampleRate() has
 * to run first, since without a buffer the output is silence. The setters move only the targets:
 * startDelayRamp(), startDepthRamp() or update() begins a glide, and snapToTargets() skips it. To
 * keep resets cheap, writeIndex, cleanSpan and wrappedSinceClear together track which slots may
 * still hold old audio.
 */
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

    // The new array is allocated before the old one is released, so both exist for a moment. A
    // failed allocation leaves length 0, which processOutside() answers with silence.
    buffer.reset (length > 0 ? new (std::nothrow) double[(size_t) length]() : nullptr);
    bufferLength = buffer != nullptr ? length : 0;
    writeIndex = 0;
    cleanSpan = bufferLength;   // a new buffer is all zeros
    wrappedSinceClear = false;
}

void ModulatingDelayLine::clear() noexcept
{
    writeIndex = 0;
    readPosition = 0.0f;
    cleanSpan = 0;
    wrappedSinceClear = false;
    // Has to come last: it works from the writeIndex, cleanSpan and wrappedSinceClear just reset.
    keepReachClean();
}

int ModulatingDelayLine::reachSamples (float longestDelayMs) const noexcept
{
    const float shortestDelayMs = std::min (currentDelayMs, targetDelayMs) + std::min (0.0f, std::min (currentDepthMs, targetDepthMs));
    // Negated so that a NaN arriving here also returns -1.
    if (! (shortestDelayMs >= 0.0f && longestDelayMs < 1.0e6f))
        return -1;

    // Two slots for the interpolation's older neighbour and the float rounding of the position.
    constexpr int interpolationMargin = 2;
    // At 44100 Hz, 15 ms is 661.5 samples, rounded up to 662; the margin makes it 664.
    return (int) std::ceil ((double) longestDelayMs * 0.001 * (double) sampleRate) + interpolationMargin;
}

void ModulatingDelayLine::keepReachClean() noexcept
{
    if (wrappedSinceClear || buffer == nullptr)
        return;

    const float longestDelayMs = std::max (currentDelayMs, targetDelayMs) + std::max (0.0f, std::max (currentDepthMs, targetDepthMs));
    const int reach = reachSamples (longestDelayMs);
    // With a reach of 664 and 100 samples written since the clear, the last 564 slots are needed.
    // If a longer target then raises the reach to 929, needed becomes 829 and only the 265 slots
    // before the clean ones are zeroed. Once writeIndex passes the reach, needed is negative and
    // nothing is zeroed.
    const int needed = reach < 0 ? bufferLength : std::min (bufferLength, reach - writeIndex);

    if (needed <= cleanSpan)
        return;

    zeroSlots (bufferLength - needed, bufferLength - cleanSpan);
    cleanSpan = needed;
}

void ModulatingDelayLine::zeroSlots (int from, int to) noexcept
{
    std::fill (buffer.get() + from, buffer.get() + to, 0.0);
}

void ModulatingDelayLine::initialise() noexcept
{
    targetDelayMs = 0.0f;
    writeIndex = 0;
    readPosition = 0.0f;
}

void ModulatingDelayLine::update() noexcept
{
    // Rewinds over whatever the buffer holds, which is then no longer known to be clean.
    wrappedSinceClear = true;
    writeIndex = 0;
    delayRampCount = 0;
    depthRampCount = 0;
    delayStep = (targetDelayMs - currentDelayMs) / (float) delayRampLength;
    depthStep = (targetDepthMs - currentDepthMs) / (float) depthRampLength;
    readPosition = -(targetDelayMs + targetDepthMs) * 0.001f * sampleRate;
}

void ModulatingDelayLine::setDelay (float ms) noexcept
{
    // The delay and depth limits add up to 600 ms, which stays inside the 610 ms buffer at full
    // modulation.
    targetDelayMs = std::min (ms, maxDelayMs);
    keepReachClean();
}

void ModulatingDelayLine::setDepth (float ms) noexcept
{
    targetDepthMs = std::min (ms, maxDepthMs);
    keepReachClean();
}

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
    // Precedes clear(), which sizes the zeroed span from the present values as well as the
    // targets. readPosition follows it because clear() resets that to 0.
    currentDelayMs = targetDelayMs;
    currentDepthMs = targetDepthMs;
    delayStep = 0.0f;
    depthStep = 0.0f;
    delayRampCount = delayRampLength;
    depthRampCount = depthRampLength;
    clear();
    readPosition = -(targetDelayMs + targetDepthMs) * 0.001f * sampleRate;
}

bool ModulatingDelayLine::holdsOnlyQuietWithin (float longestDelayMs, double bound) const noexcept
{
    if (buffer == nullptr)
        return true;

    const int reach = reachSamples (longestDelayMs);
    const int span = reach < 0 ? bufferLength : std::min (bufferLength, reach);

    // The span behind the write position, in at most two runs around the wrap.
    const int firstRun = std::min (span, writeIndex);
    double peak = 0.0;

    // With writeIndex 3, span 5 and length 10, the two loops cover slots 0 to 2, then 8 and 9.
    for (int i = writeIndex - firstRun; i < writeIndex; ++i)
        peak = largerOf (peak, std::abs (buffer[(size_t) i]));

    for (int i = bufferLength - (span - firstRun); i < bufferLength; ++i)
        peak = largerOf (peak, std::abs (buffer[(size_t) i]));

    // A peak equal to bound does not count as quiet, so a bound of 0 fails even on zeros.
    return peak < bound;
}

void ModulatingDelayLine::advanceSilently (int numSamples) noexcept
{
    // Finished ramps ignore further steps, so the loop stops at the longer remainder: 512 samples
    // with 100 and 30 steps left take 100 passes. Repeating the additions keeps the rounding
    // identical to process().
    const int rampSteps = std::min (numSamples, std::max (delayRampLength - delayRampCount, depthRampLength - depthRampCount));
    for (int k = 0; k < rampSteps; ++k)
        advanceRamps();

    if (bufferLength == 0)
        return;   // process() neither writes nor moves without a buffer

    for (int remaining = numSamples; remaining > 0;)
    {
        const int run = std::min (remaining, bufferLength - writeIndex);
        zeroSlots (writeIndex, writeIndex + run);
        remaining -= run;

        if ((writeIndex += run) >= bufferLength)
        {
            writeIndex = 0;
            wrappedSinceClear = true;
        }
    }
}

bool ModulatingDelayLine::sweepsInStepWith (const ModulatingDelayLine& other) const noexcept
{
    // Exact comparisons, because any difference would shift the shared read position. Buffer
    // contents are left out, as they do not influence it.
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
        // fmod keeps the sign of its dividend, hence the shift below. With length 100, position
        // -130.25 floors to -131, leaves -31 and lands on slot 69 with frac 0.75.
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

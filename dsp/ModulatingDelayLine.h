#pragma once

#include "DspBase.h"
#include "StereoSample.h"

#include <memory>

/** The bucket-brigade delay of a chorus: a circular buffer read at a fractional position with linear
    interpolation. The delay is a base delay plus a depth times the LFO value (0 ... 1); base delay and
    depth glide linearly to new targets. Only the delay is modelled here, not the BBD clock: the
    surrounding filters, compander and saturation supply the character. */
class ModulatingDelayLine final : public DspBase
{
public:
    ModulatingDelayLine() noexcept;

    /** Chooses the ramp lengths and allocates a new, empty buffer of bufferMs at this rate. */
    void setSampleRate (float hz) noexcept override;

    /** Empties the line. Only the part of the buffer a read can reach before the writes overwrite it
        is zeroed (the present delay and depth, and later whatever a longer target reaches), so a
        reset costs a few milliseconds of buffer rather than all of it. */
    void clear() noexcept override;
    void initialise() noexcept override;

    /** Restarts both ramps from the present values and rewinds the write position (buffer kept). */
    void update() noexcept override;

    /** Targets only; clamped from above, not from below. */
    void setDelay (float ms) noexcept;
    void setDepth (float ms) noexcept;

    void startDelayRamp() noexcept;
    void startDepthRamp() noexcept;

    /** Base delay and depth in force at once, no ramp, empty buffer. */
    void snapToTargets() noexcept;

    /** Whether every sample a read can reach, with delays up to longestDelayMs, is below bound in
        magnitude: the line then has nothing left to say to silence. */
    bool holdsOnlyQuietWithin (float longestDelayMs, double bound) const noexcept;

    /** numSamples of silence without reading: the ramps and the write position move exactly as
        process() moves them, and zeros are written. */
    void advanceSilently (int numSamples) noexcept;

    /** One sample through the delay: sample is replaced by the output, modulation is the LFO value. */
    void process (double& sample, float modulation) noexcept
    {
        advanceRamps();
        const float position = readPositionFor (modulation);

        if (! isInside (position)) [[unlikely]]
        {
            processOutside (sample, position);
            return;
        }

        buffer[(size_t) writeIndex] = sample;
        const Tap tap = tapAt (position);
        advanceWriteIndex();
        sample = (1.0 - tap.frac) * buffer[(size_t) tap.index] + tap.frac * buffer[(size_t) tap.next];
    }

    /** True when other would compute the same read position as this line for every modulation value
        from now on, as long as both are processed together (same rate, ramps and write position). */
    bool sweepsInStepWith (const ModulatingDelayLine& other) const noexcept;

    /** Two lines that sweep in step (see sweepsInStepWith) driven by one modulation value: lane 0 goes
        through first, lane 1 through second. The read position is worked out once for both. */
    static void processInStep (ModulatingDelayLine& first, ModulatingDelayLine& second,
                               StereoSample& samples, float modulation) noexcept
    {
        first.advanceRamps();
        second.advanceRamps();
        const float position = first.readPositionFor (modulation);

        if (! first.isInside (position)) [[unlikely]]
        {
            double a = samples[0], b = samples[1];
            first.processOutside (a, position);
            second.processOutside (b, position);
            samples = Stereo::make (a, b);
            return;
        }

        second.readPosition = position;
        first.buffer[(size_t) first.writeIndex] = samples[0];
        second.buffer[(size_t) second.writeIndex] = samples[1];
        const Tap tap = first.tapAt (position);
        first.advanceWriteIndex();
        second.advanceWriteIndex();

        const StereoSample older { first.buffer[(size_t) tap.index], second.buffer[(size_t) tap.index] };
        const StereoSample newer { first.buffer[(size_t) tap.next], second.buffer[(size_t) tap.next] };
        samples = (1.0 - tap.frac) * older + tap.frac * newer;
    }

    /** Two lines, each with its own modulation value: lane 0 through first, lane 1 through second. */
    static void processEach (ModulatingDelayLine& first, ModulatingDelayLine& second,
                             StereoSample& samples, float firstModulation, float secondModulation) noexcept
    {
        double a = samples[0], b = samples[1];
        first.process (a, firstModulation);
        second.process (b, secondModulation);
        samples = Stereo::make (a, b);
    }

    float getTargetDelayMs() const noexcept  { return targetDelayMs; }
    float getCurrentDelayMs() const noexcept { return currentDelayMs; }
    float getTargetDepthMs() const noexcept  { return targetDepthMs; }
    float getCurrentDepthMs() const noexcept { return currentDepthMs; }
    int getDelayRampLength() const noexcept  { return delayRampLength; }
    int getDepthRampLength() const noexcept  { return depthRampLength; }
    int getBufferLength() const noexcept     { return bufferLength; }
    float getReadPosition() const noexcept   { return readPosition; }

    /** The delay the last sample was read at, in ms: the swept delay, base plus depth times the LFO. */
    float getLastReadDelayMs() const noexcept
    {
        // The write index has moved on by one since that read.
        float delaySamples = (float) (writeIndex - 1) - readPosition;
        if (delaySamples < 0.0f)
            delaySamples += (float) bufferLength;

        return delaySamples * 1000.0f / sampleRate;
    }

private:
    struct Tap
    {
        int index;     // older sample
        int next;      // newer sample
        double frac;   // weight of the newer sample
    };

    void advanceRamps() noexcept
    {
        if (delayRampCount < delayRampLength)
        {
            ++delayRampCount;
            currentDelayMs += delayStep;

            if (delayRampCount == delayRampLength)
                currentDelayMs = targetDelayMs;
        }

        if (depthRampCount < depthRampLength)
        {
            ++depthRampCount;
            currentDepthMs += depthStep;

            if (depthRampCount == depthRampLength)
                currentDepthMs = targetDepthMs;
        }
    }

    /** Counted back from the sample written in this call, in single precision, wrapped once. */
    float readPositionFor (float modulation) noexcept
    {
        float position = (float) writeIndex - (currentDepthMs * modulation + currentDelayMs) * 0.001f * sampleRate;

        if (position < 0.0f)
            position += (float) bufferLength;

        readPosition = position;
        return position;
    }

    bool isInside (float position) const noexcept
    {
        return position >= 0.0f && position < (float) bufferLength;
    }

    /** For a position inside the buffer, where floor() is a truncation. */
    Tap tapAt (float position) const noexcept
    {
        const int index = (int) position;
        const int next = index + 1 < bufferLength ? index + 1 : 0;
        return { index, next, (double) (position - (float) index) };
    }

    void advanceWriteIndex() noexcept
    {
        if (++writeIndex >= bufferLength)
        {
            writeIndex = 0;
            wrappedSinceClear = true;   // every slot now holds something written since the clear
        }
    }

    /** Samples back from the write position that a read may reach with the present and target
        delay and depth (modulation 0 ... 1), with room for the interpolation; -1 when the delay could
        point ahead of the write position (a negative setting), where nothing short of all will do. */
    int reachSamples (float longestDelayMs) const noexcept;

    /** Zeroes whatever of the buffer's end a read can now reach that has been neither written nor
        zeroed since the last clear. */
    void keepReachClean() noexcept;
    void zeroSlots (int from, int to) noexcept;

    /** Negative or over-long delays and rounding onto bufferLength: indices wrapped into the buffer. */
    void processOutside (double& sample, float position) noexcept;

    float maxDelayMs = 500.0f;
    float bufferMs = 610.0f;
    float maxDepthMs = 100.0f;
    float targetDelayMs = 0.0f, currentDelayMs = 0.0f;
    float delayStep = 0.0f;
    int delayRampCount = 0, delayRampLength = 0;
    float targetDepthMs = 0.0f, currentDepthMs = 0.0f;
    float depthStep = 0.0f;
    int depthRampCount = 0, depthRampLength = 0;
    std::unique_ptr<double[]> buffer;
    int bufferLength = 0;
    int writeIndex = 0;
    float readPosition = 0.0f;

    // Since the last clear the writes have filled slots 0 .. writeIndex - 1; a read that reaches
    // further back wraps to the buffer's end, of which the last cleanSpan slots are zero. Once the
    // writes wrap, every slot is fresh and nothing more needs clearing.
    int cleanSpan = 0;
    bool wrappedSinceClear = true;
};

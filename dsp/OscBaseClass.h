#pragma once

#include "DspBase.h"

/** Base of the chorus LFOs: a frequency, the phase increment derived from it, and a linear glide of
    the increment over a rate-dependent number of samples, so a rate change never jumps the pitch
    sweep while the phase stays continuous. */
class OscBaseClass : public DspBase
{
public:
    /** Entries per wavetable; the phase counts in entries. */
    static constexpr int tableSize = 1024;

    OscBaseClass() noexcept;

    /** Picks the length of the increment glide from the sample rate class. */
    void setSampleRate (float hz) noexcept override;

    void clear() noexcept override;
    void initialise() noexcept override;

    /** Cycles per sample; the next tick starts gliding towards it. */
    void update() noexcept override;

    /** Stored only; update() must follow. */
    virtual void setFrequency (float hz) noexcept { frequency = hz; }
    virtual float getFrequency() const noexcept   { return frequency; }

    /** Ends any glide at once: the increment jumps to its target. */
    virtual void snapRate() noexcept;

    virtual float tick() noexcept = 0;

    float getTargetIncrement() const noexcept  { return targetIncrement; }
    float getCurrentIncrement() const noexcept { return currentIncrement; }
    int getRampLength() const noexcept         { return rampLength; }

protected:
    /** Where a tick reads its tables: two neighbouring entries and the weight of the second. */
    struct TablePoint
    {
        int index;
        int next;
        float frac;
    };

    /** One tick's worth of motion: glides the increment, locates phase in the tables and advances it
        (wrapping once). The point returned belongs to the phase before the advance. */
    TablePoint advance (float& phase) noexcept
    {
        if (targetIncrement != lastTarget)   // a target that is not a number counts as new
        {
            lastTarget = targetIncrement;
            rampCount = 0;
            incrementStep = (targetIncrement - currentIncrement) * inverseRampLength;
        }

        if (rampCount < rampLength)
        {
            ++rampCount;
            currentIncrement += incrementStep;   // no final snap: the glide ends where the steps bring it
        }

        if (! (phase >= 0.0f && phase < (float) tableSize)) [[unlikely]]
            phase = wrappedPhase (phase);

        const int index = (int) phase;
        const TablePoint point { index, index + 1 > tableSize - 1 ? 0 : index + 1, phase - (float) index };

        phase += currentIncrement;

        if (phase >= (float) tableSize)
            phase -= (float) tableSize;

        return point;
    }

    static float interpolate (const float* table, TablePoint point) noexcept
    {
        return (1.0f - point.frac) * table[point.index] + point.frac * table[point.next];
    }

    float frequency = 0.0f;
    float targetIncrement = 0.0f;
    int rampCount = 0;
    int rampLength = 0;
    float incrementStep = 0.0f;
    float currentIncrement = 0.0f;
    float lastTarget = 0.0f;
    float inverseRampLength = 0.0f;

private:
    /** Brings a phase that a rate of the sample rate or more (or a broken one) pushed out of the
        table back inside it; such a rate no longer makes sense as an LFO, but must not read outside. */
    static float wrappedPhase (float phase) noexcept;
};

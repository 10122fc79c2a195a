#pragma once

/** Root of every signal-processing object: it has a sample rate and a name, and one lifecycle.

    setSampleRate -> (clear, initialise) -> update -> process ... ; reset() is clear() then initialise().
    Coefficient work happens in update(), never in the per-sample path.
*/
class DspBase
{
public:
    DspBase() noexcept = default;
    virtual ~DspBase() = default;

    virtual void setSampleRate (float hz) noexcept { sampleRate = hz; }
    virtual float getSampleRate() const noexcept   { return sampleRate; }
    virtual const char* getName() const noexcept   { return name != nullptr ? name : ""; }

    /** Zeroes the running state, then sets the neutral starting values. */
    virtual void reset() noexcept                  { clear(); initialise(); }

    /** Zeroes the running state: filter histories, delay buffer, detector levels. */
    virtual void clear() noexcept {}

    /** Sets the neutral starting values of coefficients and properties. */
    virtual void initialise() noexcept {}

    /** Recomputes derived values (coefficients, increments, ramp slopes) from the current settings. */
    virtual void update() noexcept {}

    /** The larger of two magnitudes, where a value that is not a number counts as the largest: a
        state that is not a number is as far from rest as a state can be. */
    static double largerOf (double a, double b) noexcept { return a > b || a != a ? a : b; }

protected:
    float sampleRate = 44100.0f;
    const char* name = "DspBase";
};

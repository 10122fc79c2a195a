#pragma once

#include "CompanderStage.h"

/** The 2:1 compressor before the delay: it divides the signal by the detected level of its own
    output (feedback detection), so a steady input X settles at sqrt(X). Quiet passages are raised
    above the BBD's noise; the floor keeps the gain finite in silence.

    The gain cell of a real compander sits in an op-amp's feedback loop, so its output cannot run
    away when a note starts from silence with the detector still empty. The output is therefore
    bounded to ten times the square root of the input's magnitude. In a settled signal the output
    stays far inside that bound (the ratio it limits does not depend on the level), so only the
    first moments after silence are affected. */
class Compressor final : public CompanderStage
{
public:
    Compressor() noexcept
    {
        clear();
        initialise();
    }

    /** The previous output counts as 1.0, so the first sample sees full gain from an empty detector
        (up to the output bound). */
    void clear() noexcept override
    {
        level = Stereo::both (1.0);
        detector.clear();
    }

    void processStereo (double& left, double& right) noexcept override { Stereo::processAsPair (*this, left, right); }

    void processMono (double& sample) noexcept override
    {
        double l = std::abs (level[0]);
        detector.processMono (l);

        if (l < gainFloor)
            l = gainFloor;

        const double boundLevel = std::sqrt (std::abs (sample)) / outputBoundPerRootOfInput;

        if (l < boundLevel)
            l = boundLevel;

        l = sample / l;
        level[0] = l;
        sample = l;
    }

    void processPair (StereoSample& x) noexcept
    {
        StereoSample l = Stereo::abs (level);
        detector.processPair (l);
        l = Stereo::atLeast (l, Stereo::both (gainFloor));
        l = Stereo::atLeast (l, Stereo::sqrt (Stereo::abs (x)) / Stereo::both (outputBoundPerRootOfInput));
        level = x / l;
        x = level;
    }

private:
    /** The single-precision 3e-6 widened: limits the gain to about 333 333. */
    static constexpr double gainFloor = (double) 3e-6f;

    /** |output| <= 10 sqrt |input|: the gain cell's rail, as a multiple of the settled output. A
        settled output is sqrt |input| times a factor that stays below 4 in program material. */
    static constexpr double outputBoundPerRootOfInput = 10.0;
};

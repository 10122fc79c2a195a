#pragma once

#include "CompanderStage.h"

/** The 2:1 compressor before the delay: it divides the signal by the detected level of its own
    output (feedback detection), so a steady input X settles at sqrt(X). Quiet passages are raised
    above the BBD's noise; the floor keeps the gain finite in silence. */
class Compressor final : public CompanderStage
{
public:
    Compressor() noexcept
    {
        clear();
        initialise();
    }

    /** The previous output counts as 1.0, so the first sample sees full gain from an empty detector. */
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

        l = sample / l;
        level[0] = l;
        sample = l;
    }

    void processPair (StereoSample& x) noexcept
    {
        StereoSample l = Stereo::abs (level);
        detector.processPair (l);
        l = Stereo::atLeast (l, Stereo::both (gainFloor));
        level = x / l;
        x = level;
    }

private:
    /** The single-precision 3e-6 widened: limits the gain to about 333 333. */
    static constexpr double gainFloor = (double) 3e-6f;
};

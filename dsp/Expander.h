#pragma once

#include "CompanderStage.h"

/** The 1:2 expander after the delay: it multiplies the signal by its own detected level
    (feed-forward detection), so a steady input X settles at X squared and the compressor's
    action is undone, taking the delay's noise floor down with it. */
class Expander final : public CompanderStage
{
public:
    Expander() noexcept
    {
        clear();
        initialise();
    }

    void clear() noexcept override { detector.clear(); }

    void processStereo (double& left, double& right) noexcept override { Stereo::processAsPair (*this, left, right); }

    void processMono (double& sample) noexcept override
    {
        double l = std::abs (sample);
        detector.processMono (l);
        level[0] = l;
        sample = l * sample;
    }

    void processPair (StereoSample& x) noexcept
    {
        StereoSample l = Stereo::abs (x);
        detector.processPair (l);
        level = l;
        x = l * x;
    }
};

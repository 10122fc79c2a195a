#pragma once

#include "DspBase.h"

/** A block that processes one sample (or one stereo frame) in place, in double precision.
    Left and right share all coefficients and keep separate state; mono uses the left state.
*/
class ModuleBase : public DspBase
{
public:
    ModuleBase() noexcept { name = "ModuleBase"; }

    virtual void processStereo (double& left, double& right) noexcept = 0;
    virtual void processMono (double& sample) noexcept = 0;
};

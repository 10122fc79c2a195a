#pragma once

/** A smaller root than DspBase for gain stages: a sample rate and per-sample processing, nothing else. */
class CommonBase
{
public:
    CommonBase() noexcept = default;
    virtual ~CommonBase() = default;

    virtual void setSampleRate (float hz) noexcept { sampleRate = hz; }
    virtual void reset() noexcept {}
    virtual void processStereo (double& left, double& right) noexcept = 0;
    virtual void processMono (double& sample) noexcept = 0;

protected:
    float sampleRate = 44100.0f;
};

#pragma once

#include "DspBase.h"

#include <memory>

/** Root of the complete effect models (block processing of float samples). */
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() noexcept { name = "FxModuleBase"; }
};

/** What every effect model holds: its normalised parameters, the largest block it has been
    sized for, and the host tempo with the tempo its synced LFO rate was last derived from. */
class FxBase : public FxModuleBase
{
public:
    FxBase() noexcept = default;

    virtual void processStereo (float* left, float* right, int numSamples) noexcept = 0;
    virtual void processMono (float* samples, int numSamples) noexcept = 0;

    virtual void setParameter (int index, float value) noexcept = 0;
    virtual void parameterChanged (int index) noexcept = 0;
    virtual float getDefaultParameterValue (int index) const noexcept = 0;

    /** The stored value; the caller keeps index within 0 .. getNumParameters() - 1. */
    virtual float getParameter (int index) const noexcept { return parameters != nullptr ? parameters[(size_t) index] : 0.0f; }
    virtual float* getParameters() noexcept               { return parameters.get(); }
    virtual const char* getParameterName (int index) const noexcept = 0;
    virtual int getNumParameters() const noexcept         { return numParameters; }

    virtual void setBlockSize (int numSamples)            { maxBlockSize = numSamples; }
    virtual int getBlockSize() const noexcept             { return maxBlockSize; }

    virtual void setTempo (float bpm) noexcept            { tempo = bpm; }
    virtual float getTempo() const noexcept               { return tempo; }

    /** Brings the model to a playable state from its stored parameters, with no ramps running. */
    virtual void prepare() noexcept = 0;

protected:
    /** Allocates the parameter array; called once by the concrete model's constructor. */
    void allocateParameters (int count)
    {
        parameters = std::make_unique<float[]> ((size_t) count);
        numParameters = count;
    }

    std::unique_ptr<float[]> parameters;
    int numParameters = 0;
    int maxBlockSize = 0;
    float tempo = 120.0f;
    float lastTempo = -1.0f;
};

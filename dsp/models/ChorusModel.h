#pragma once

#include "BbdSaturation.h"

#include "../Compressor.h"
#include "../ModelParameterTable.h"
#include "../ModulatingDelayLine.h"
#include "../ModuleModel.h"
#include "../OnePole.h"
#include "../OscBaseClass.h"
#include "../SmoothVolume.h"

#include <memory>
#include <type_traits>

/** What the three bucket-brigade chorus models share: the parameter protocol, the blocks every
    model has (compressor, the two 10 Hz DC blockers, wet, dry and output gains), the engage
    cross-fade, the LFO rate rule and the block frame around the model's own per-sample chain.

    A model adds its LFO, delay lines, filters and expanders, and its chains for mono, stereo and
    stereo with "StereoOn"; it extends setSampleRate, clear, initialise and update with its blocks. */
class ChorusModel : public ModuleModel
{
public:
    enum class EngageState { Bypassed = 0, FadingIn = 1, Engaged = 2, FadingOut = 3 };

    /** Circuit values common to the three units. */
    static constexpr float baseDelayMs = 7.0f;
    /** Depth 0 ... 1 sweeps 0.01 ... 10 ms on top of the base delay. */
    static constexpr float minDepthMs = 0.01f;
    static constexpr float maxDepthMs = 10.0f;
    /** The furthest back any read of a delay line can reach. */
    static constexpr float longestDelayMs = baseDelayMs + maxDepthMs;

    /** A state this small is 480 dB under full scale: no output sample can tell it from zero.
        Exact zeros are never reached: the filter sections' denormal guard leaves their recursions
        in limit cycles of about 1e-36, which the compressor's floor gain lifts to about 1e-30 at
        high rates, and the double-precision DC blockers would take 11 s to flush. Below this bound
        they are all left behind about 1.1 s after a full-scale signal ends. */
    static constexpr double restBound = 1.0e-12;
    static constexpr float dcBlockerHz = 10.0f;
    static constexpr float lfoSmoothingHz = 50.0f;

    ChorusModel();

    void setSampleRate (float hz) noexcept override;
    void clear() noexcept override;
    void initialise() noexcept override;
    void update() noexcept override;

    void processStereo (float* left, float* right, int numSamples) noexcept final;
    void processMono (float* samples, int numSamples) noexcept final;
    void process (float* left, float* right, int numSamples) noexcept final;

    void setParameter (int index, float value) noexcept override;
    void parameterChanged (int index) noexcept override;
    float getDefaultParameterValue (int index) const noexcept final { return ModelParameterTable::defaultOf (index); }
    const char* getParameterName (int index) const noexcept final   { return ModelParameterTable::nameOf (index); }

    /** Allocates the two fade buffers anew for blocks of up to numSamples. */
    void setBlockSize (int numSamples) override;

    void prepare() noexcept final;

    bool isAtRest (bool stereo) noexcept final;
    void advanceAtRest (int numSamples, bool stereo) noexcept final;

    /** Turns Rate, RateSync, SyncOn and the tempo into the LFO frequency; the LFO glides there.
        A tempo that gives no finite rate leaves the LFO at its last valid one. */
    void updateRate() noexcept;

    EngageState getEngageState() const noexcept { return engageState; }
    float getDepthMs() const noexcept           { return depthMs; }
    float getLfoFrequency() const noexcept      { return getLfo().getFrequency(); }
    float getLfoIncrement() const noexcept      { return getLfo().getCurrentIncrement(); }

    /** The model's delay lines and the delay each read its last sample at, in ms (plots of the sweep). */
    int getNumSweptDelays() const noexcept      { return getNumDelayLines(); }
    float getSweptDelayMs (int line) noexcept   { return getDelayLine (line).getLastReadDelayMs(); }

protected:
    /** The last step of every model's constructor: apply the defaults, then clear and initialise. */
    void applyDefaultsAndInitialise() noexcept;

    virtual const OscBaseClass& getLfo() const noexcept = 0;
    OscBaseClass& getLfo() noexcept { return const_cast<OscBaseClass&> (static_cast<const ChorusModel&> (*this).getLfo()); }

    virtual int getNumDelayLines() const noexcept = 0;
    virtual ModulatingDelayLine& getDelayLine (int index) noexcept = 0;

    /** The model's own settings in prepare(): LFO smoothing corner, expander capacitors, extra gain targets. */
    virtual void prepareOwnBlocks() noexcept = 0;

    /** Resting: the delay lines the chain runs in stereo (or mono) with the present "StereoOn", one
        bit per line index; the largest state magnitude of the model's own blocks in that chain; and
        the chain's modulation (LFO and its smoothing) and extra gain ramps moved over a silent block. */
    virtual unsigned int delayLinesInUse (bool stereo) const noexcept = 0;
    virtual double largestOwnStateMagnitude (bool stereo) const noexcept = 0;
    virtual void advanceModulationAtRest (int numSamples, bool stereo) noexcept = 0;
    virtual void advanceOwnRampsAtRest (int) noexcept {}

    /** A two-table LFO's wave and its antiphase copy, each rounded by its own lane of the smoother. */
    template <typename PairedLfo>
    static StereoSample smoothedPair (PairedLfo& lfo, OnePole& smoother) noexcept
    {
        float sweep0, sweep1;
        lfo.tickPair (sweep0, sweep1);
        StereoSample smoothed { sweep0, sweep1 };
        smoother.processPair (smoothed);
        return smoothed;
    }

    /** The copy of the signal that enters the BBD: compressed, then band-limited. */
    template <typename Sample, typename Filter>
    Sample compressedForDelay (Sample wet, Filter& antiAliasing) noexcept
    {
        processSample (compressor, wet);
        processSample (antiAliasing, wet);
        return wet;
    }

    /** The input side of the emphasised models: the DC-blocked, pre-emphasised input becomes the dry
        signal, and the copy returned is compressed and band-limited for the BBD. */
    template <typename Sample, typename Emphasis, typename Filter>
    Sample emphasisedInput (Sample input, Emphasis& preEmphasis, Filter& antiAliasing, Sample& dry) noexcept
    {
        dry = inputHighPass.highPass (input);
        processSample (preEmphasis, dry);
        return compressedForDelay (dry, antiAliasing);
    }

    /** What happens to a signal leaving the BBD: saturation, reconstruction filter, expander. */
    template <typename Sample, typename Filter, typename ExpanderType>
    static void leaveDelay (Sample& wet, Filter& reconstruction, ExpanderType& expander) noexcept
    {
        bbdSaturate (wet);
        processSample (reconstruction, wet);
        processSample (expander, wet);
    }

    /** Frame k of a block, widened: a double from left alone, or a stereo sample. */
    template <typename Sample>
    static Sample readFrame (const float* left, const float* right, int k) noexcept
    {
        if constexpr (std::is_same_v<Sample, StereoSample>)
            return StereoSample { left[k], right[k] };
        else
            return (double) left[k];
    }

    static void writeFrame (float* left, float*, int k, double sample) noexcept { left[k] = (float) sample; }

    static void writeFrame (float* left, float* right, int k, StereoSample samples) noexcept
    {
        left[k] = (float) samples[0];
        right[k] = (float) samples[1];
    }

    /** The model's per-sample chain over a whole block, in place. */
    virtual void runChainMono (float* samples, int numSamples) noexcept = 0;
    virtual void runChainStereo (float* left, float* right, int numSamples) noexcept = 0;

    Compressor compressor;
    OnePole inputHighPass;    // used as a high-pass: x - lowpass(x)
    OnePole outputHighPass;
    SmoothVolume wetVolume;
    SmoothVolume dryVolume;
    SmoothVolume outputVolume;

    bool engaged = true;
    bool wasEngaged = false;
    float rate = 0.0f;
    float rateSync = 0.0f;
    float depthMs = 0.0f;
    float mix = 0.0f;
    float outputGain = 0.0f;
    bool syncOn = false;

private:
    void decideEngageState() noexcept;
    void beginBlock (int numSamples) noexcept;
    void mixFade (float* left, float* right, int numSamples) noexcept;

    // Lines of delayLinesInUse found to hold only quiet samples since the model last processed audio.
    unsigned int quietDelayLines = 0;

    std::unique_ptr<float[]> fadeBufferLeft;
    std::unique_ptr<float[]> fadeBufferRight;
    EngageState engageState = EngageState::Bypassed;   // an unprepared model leaves the audio alone
    int fadeLength = 2048;
    float fadeStep = 1.0f / 2048.0f;
    float fadeWetGain = 0.0f;
    float fadeDryGain = 1.0f;
};

#pragma once

#include "CE2Filters.h"
#include "ChorusModel.h"

#include "../Expander.h"
#include "../WavetableTriangleOsc.h"

/** Ensemble model (Type 1): a two-delay bucket-brigade chorus. The input is DC-blocked and
    pre-emphasised; a compressed, band-limited copy runs through the delay swept by a smoothed bent
    triangle, saturates like the BBD, is filtered and expanded again, and is mixed back with the dry
    signal before de-emphasis. With "StereoOn" the right delay sweeps in antiphase. */
class CE2Chorus final : public ChorusModel
{
public:
    /** Weight of the wet signal in the sum before de-emphasis. */
    static constexpr double wetSumGain = 1.3;

    CE2Chorus()
    {
        name = "CE2Chorus";
        applyDefaultsAndInitialise();
    }

    void setSampleRate (float hz) noexcept override;
    void clear() noexcept override;
    void initialise() noexcept override;
    void update() noexcept override;

protected:
    const OscBaseClass& getLfo() const noexcept override { return lfo; }
    int getNumDelayLines() const noexcept override { return 2; }
    ModulatingDelayLine& getDelayLine (int index) noexcept override { return index == 0 ? delayLeft : delayRight; }

    void prepareOwnBlocks() noexcept override;
    void runChainMono (float* samples, int numSamples) noexcept override;
    void runChainStereo (float* left, float* right, int numSamples) noexcept override;

    unsigned int delayLinesInUse (bool stereo) const noexcept override;
    double largestOwnStateMagnitude (bool stereo) const noexcept override;
    void advanceModulationAtRest (int numSamples, bool stereo) noexcept override;

private:
    /** One chain for mono (double) and stereo (StereoSample); delayStage sweeps the wet signal. */
    template <typename Sample, typename DelayStage>
    void runChain (float* left, float* right, int numSamples, DelayStage&& delayStage) noexcept;

    /** The LFO's wave, rounded by the smoother's left state. */
    float smoothedSweep() noexcept
    {
        float sweep;
        lfo.tick (sweep);
        double smoothed = sweep;
        lfoSmoother.processMono (smoothed);
        return (float) smoothed;
    }

    /** The wave and its antiphase copy, each rounded by its own state of the smoother. */
    StereoSample smoothedSweepPair() noexcept { return smoothedPair (lfo, lfoSmoother); }

    WavetableTriangleOsc lfo;
    ModulatingDelayLine delayLeft;    // left channel, and the mono signal
    ModulatingDelayLine delayRight;
    CE2PreEmphasisFilter preEmphasis;
    CE2AntiAliasingFilter antiAliasing;
    CE2ReconstructionFilter reconstruction;
    CE2DeEmphasisFilter deEmphasis;
    Expander expander;
    OnePole lfoSmoother;   // rounds the corners of the triangle: left state first output, right state second

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CE2Chorus)
};

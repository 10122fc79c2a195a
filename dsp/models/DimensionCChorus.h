#pragma once

#include "ChorusModel.h"
#include "DimensionFilters.h"

#include "../Expander.h"
#include "../WavetableTriangleOsc.h"

/** Dimension model (Type 2): a bucket-brigade chorus with cross-coupled channels. Besides its own
    wet signal, each channel receives a second delayed signal (the cross signal), inverted and shaped
    by a high-frequency shelf: from the other channel in stereo, from itself in mono. The two LFO
    outputs sweep in antiphase. A fixed 1.33 at the output makes up the level the emphasis pair
    leaves behind. */
class DimensionCChorus final : public ChorusModel
{
public:
    /** Restores unity gain after pre- and de-emphasis (their product is 1/1.33 in the audio band). */
    static constexpr double outputMakeUp = 1.33;

    DimensionCChorus()
    {
        name = "DimensionChorus";
        applyDefaultsAndInitialise();
    }

    void setSampleRate (float hz) noexcept override;
    void clear() noexcept override;
    void initialise() noexcept override;
    void update() noexcept override;

    void setParameter (int index, float value) noexcept override;
    void parameterChanged (int index) noexcept override;

protected:
    const OscBaseClass& getLfo() const noexcept override { return lfo; }
    int getNumDelayLines() const noexcept override { return 4; }
    ModulatingDelayLine& getDelayLine (int index) noexcept override;

    void prepareOwnBlocks() noexcept override;
    void runChainMono (float* samples, int numSamples) noexcept override;
    void runChainStereo (float* left, float* right, int numSamples) noexcept override;

    unsigned int delayLinesInUse (bool stereo) const noexcept override;
    double largestOwnStateMagnitude (bool stereo) const noexcept override;
    void advanceModulationAtRest (int numSamples, bool stereo) noexcept override;
    void advanceOwnRampsAtRest (int numSamples) noexcept override { crossVolume.advance (numSamples); }

private:
    /** One chain for mono (double) and stereo (StereoSample). delayStage delays the wet signal,
        produces the cross signal and takes both through saturation, reconstruction and expansion. */
    template <typename Sample, typename DelayStage>
    void runChain (float* left, float* right, int numSamples, DelayStage&& delayStage) noexcept;

    /** The two LFO outputs (wave and antiphase), rounded by the smoother's left and right states. */
    StereoSample smoothedSweep() noexcept { return smoothedPair (lfo, lfoSmoother); }

    /** Where a channel's cross signal is heard: in the other channel in stereo, in itself in mono. */
    static double crossedOver (double cross) noexcept             { return cross; }
    static StereoSample crossedOver (StereoSample cross) noexcept { return Stereo::swapped (cross); }

    WavetableTriangleOsc lfo;
    ModulatingDelayLine delayA;   // wet, left or mono, first LFO output
    ModulatingDelayLine delayB;   // mono: cross, second output; stereo crossed: wet right, first output
    ModulatingDelayLine delayC;   // stereo crossed: cross left, second output
    ModulatingDelayLine delayD;   // stereo: right, second output
    DimensionCAntiAliasing antiAliasing;
    DimensionCReconstructionFilter reconstructionA;
    Expander expanderA;
    DimensionCReconstructionFilter reconstructionB;
    Expander expanderB;
    DimensionPreEmphasisFilter preEmphasis;
    DimensionDeEmphasisFilter deEmphasis;
    DimensionCrossFilter crossFilter;
    SmoothVolume crossVolume;
    OnePole lfoSmoother;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DimensionCChorus)
};

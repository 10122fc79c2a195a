#pragma once

#include "ChorusModel.h"
#include "TriFilters.h"

#include "../Expander.h"
#include "../WavetableTriChorusOsc.h"

/** Tribunal model (Type 3): a three-voice bucket-brigade chorus. Every delayed signal is delayed
    three times, by three lines that a three-phase raised-cosine LFO sweeps 120 degrees apart, and the
    voices are summed. With "StereoOn" the voices become left, centre (both inputs averaged) and right.
    No emphasis and no LFO smoothing; the dry signal is the raw input. */
class TriChorus final : public ChorusModel
{
public:
    /** Weight of the three-voice sum against the dry signal. */
    static constexpr double wetSumGain = 0.667;

    TriChorus()
    {
        name = "TriChorus";
        applyDefaultsAndInitialise();
    }

    void setSampleRate (float hz) noexcept override;
    void clear() noexcept override;
    void initialise() noexcept override;
    void update() noexcept override;

protected:
    const OscBaseClass& getLfo() const noexcept override { return lfo; }
    int getNumDelayLines() const noexcept override { return 6; }
    ModulatingDelayLine& getDelayLine (int index) noexcept override;

    void prepareOwnBlocks() noexcept override;
    void runChainMono (float* samples, int numSamples) noexcept override;
    void runChainStereo (float* left, float* right, int numSamples) noexcept override;

    unsigned int delayLinesInUse (bool stereo) const noexcept override;
    double largestOwnStateMagnitude (bool stereo) const noexcept override;
    void advanceModulationAtRest (int numSamples, bool stereo) noexcept override;

private:
    /** One chain for mono (double) and stereo (StereoSample); voiceStage turns the compressed,
        band-limited signal and the three LFO phases into the sum of the voices. */
    template <typename Sample, typename VoiceStage>
    void runChain (float* left, float* right, int numSamples, VoiceStage&& voiceStage) noexcept;

    /** Each voice through its saturation, reconstruction filter and expander, then summed. */
    template <typename Sample>
    Sample finishVoices (Sample voice1, Sample voice2, Sample voice3) noexcept;

    WavetableTriChorusOsc lfo;
    ModulatingDelayLine voiceDelay1;   // left or mono, m0
    ModulatingDelayLine voiceDelay2;   // left or mono, m1; centre voice with "StereoOn"
    ModulatingDelayLine voiceDelay3;   // left or mono, m2; right voice with "StereoOn"
    ModulatingDelayLine voiceDelay4;   // right, m0 ("StereoOn" clear)
    ModulatingDelayLine voiceDelay5;   // right, m1
    ModulatingDelayLine voiceDelay6;   // right, m2
    TriAntiAliasingFilter antiAliasing;
    TriReconstructionFilter voiceReconstruction1;
    Expander voiceExpander1;
    TriReconstructionFilter voiceReconstruction2;
    Expander voiceExpander2;
    TriReconstructionFilter voiceReconstruction3;
    Expander voiceExpander3;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriChorus)
};

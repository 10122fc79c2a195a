#pragma once

#include "FxBase.h"

#include <juce_events/juce_events.h>

/** The model interface the processor drives: a complete effect that processes blocks of float
    samples in place and announces changes of its output arrangement to any registered listener.

    Its own processStereo/processMono leave the audio untouched, so an empty model is a pass-through.
*/
class ModuleModel : public FxBase,
                    public juce::ActionBroadcaster
{
public:
    /** Sent whenever a mono-input model changes between mono and stereo output. */
    static constexpr const char* arrangementMessage = "ModuleViewController arrangeModelInputsOutputs";

    ModuleModel() noexcept { name = "ModuleModel"; }

    void processStereo (float*, float*, int) noexcept override {}
    void processMono (float*, int) noexcept override {}

    virtual void setNumInputs (int count) noexcept  { numInputs = count; }
    virtual int getNumInputs() const noexcept       { return numInputs; }
    virtual void setNumOutputs (int count) noexcept { numOutputs = count; }
    virtual int getNumOutputs() const noexcept      { return numOutputs; }

    /** Dispatch by input count: one input is processed as mono and copied to the right channel. */
    virtual void process (float* left, float* right, int numSamples) noexcept;

    /** Applies the "StereoOn" switch and, when mayAnnounce is true, announces a changed output
        arrangement to the listeners (see the .cpp). Posting takes a lock and allocates, so a
        caller on the audio thread passes false. */
    virtual void setStereoMode (bool shouldBeStereo, bool mayAnnounce) noexcept;

    /** Whether the model's own calls of setStereoMode (from setParameter and prepare) may post
        the announcement. An owner that drives the model from the audio thread turns this off. */
    void setArrangementAnnouncements (bool shouldAnnounce) noexcept { announcesArrangement = shouldAnnounce; }
    bool announcesArrangementChanges() const noexcept                 { return announcesArrangement; }

    bool isStereoRequested() const noexcept { return stereoOn; }

    /** Resting on silence. True when, for a block of exact zeros processed in stereo (or in mono),
        the model would give back zeros and nothing in it but its modulation and ramps would move:
        the caller may then call advanceAtRest instead of processing the block. Decided from the
        model's own state each time; a model that cannot tell never rests. */
    virtual bool isAtRest (bool stereo) noexcept { (void) stereo; return false; }

    /** A block of zeros skipped at rest: the LFO, its smoothing, the delay and gain ramps and the
        tempo move exactly as processing the block would move them; the audio stays zeros. */
    virtual void advanceAtRest (int numSamples, bool stereo) noexcept { (void) numSamples; (void) stereo; }

protected:
    int numInputs = 1;
    int numOutputs = 1;

    bool stereoOn = false;              // the requested stereo state: the only flag processing reads
    bool outputArrangement = false;     // the arrangement a mono-input model currently presents
    bool announcedArrangement = true;   // the arrangement last announced to listeners
    bool announcesArrangement = true;   // whether setParameter and prepare may post the announcement

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleModel)
};

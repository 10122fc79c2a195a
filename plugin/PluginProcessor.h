#pragma once

#include "ControlPorts.h"
#include "DetachableTimer.h"
#include "ParameterTable.h"
#include "PatchDocument.h"
#include "ProgramRecord.h"
#include "../dsp/models/CE2Chorus.h"
#include "../dsp/models/DimensionCChorus.h"
#include "../dsp/models/TriChorus.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>

/** The plug-in instance a host creates: nine parameters, twelve programs with A and B channels,
    the three chorus models, and the audio path that routes each block through the model in use,
    cross-fades between models on a type change and ramps the effect in and out.

    Threads: the host's audio thread runs processBlock and may write parameters (automation); the
    message thread (and, with some hosts, other threads) runs the editor, state and presets. The
    values both touch are atomics; the preset paths, which only non-audio threads touch, share one
    lock. The models are touched only by the audio thread (and by prepareToPlay, which hosts never
    run concurrently with processBlock). A model switch is timed by the audio itself: it happens
    once 50 ms of audio have passed since the last "chorusType" write, at any render speed.
    A state or program restored after the preparation but before any audio (some hosts restore a
    session after activating the plug-in) is taken as the preparation would have taken it.
*/
class VireldoTZ7351AudioProcessor : public juce::AudioProcessor,
                                    public ControlPortTarget
{
public:
    static constexpr int numPrograms = 12;
    static constexpr int minimumWorkCapacity = 16384;
    /** A type change waits this long (in audio) for further changes, so a quick series causes one switch. */
    static constexpr double modelSwitchDelayMs = 50.0;

    /** Whether the processor tells a host about the steps it holds values on (announceHeldValues).
        Offline there is no host to tell, nor a message loop for the telling. */
    enum class HeldStepAnnouncements { toHost, none };

    explicit VireldoTZ7351AudioProcessor (HeldStepAnnouncements = HeldStepAnnouncements::toHost);
    ~VireldoTZ7351AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;

    /** How long the output can go on after the input stops: the time after a full-scale burst ends
        until the output stays below -120 dBFS, the longest over the models and their settings (the
        DC blockers' decay through the compander sets it). */
    static constexpr double tailSeconds = 1.6;

    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override      { return tailSeconds; }
    bool acceptsMidi() const override                 { return false; }
    bool producesMidi() const override                { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                   { return true; }

    //==============================================================================
    // The parameter interface hosts see (the index-based one of the framework).
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override                   { return ParameterTable::count; }
    const juce::String getParameterName (int index) override;
    juce::String getParameterID (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    float getParameterDefaultValue (int index) override;
    void setParameter (int index, float value) override;
    /** The switches, the type and the note value are stepped; hosts learn their step counts here. */
    int getParameterNumSteps (int index) override;
    bool isParameterDiscrete (int index) const override;

    //==============================================================================
    int getNumPrograms() override                     { return numPrograms; }
    int getCurrentProgram() override                  { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    const juce::String getInputChannelName (int channelIndex) const override  { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    bool isInputChannelStereoPair (int) const override                        { return true; }
    bool isOutputChannelStereoPair (int) const override                       { return true; }

    //==============================================================================
    // What the editor and the preset components call.
    juce::String getActivePresetPath() const;
    juce::String getPresetPath (int channel) const;
    void setActivePresetPath (const juce::String& path);

    int getActiveChannel() const noexcept;
    void setActiveChannel (int channel);
    void copyChannel (int from, int to);

    /** The patch document: the whole state (asPresetFile false) or one preset file (true). */
    void fillPatchXml (juce::XmlElement& root, bool asPresetFile = true);
    /** Applies a patch document and returns its result code (see PatchResult); consumes xml. */
    int readPatchXml (juce::XmlElement* xml, bool asPresetFile = true);
    void fillCurrentProgramXml (juce::XmlElement& root);
    void readCurrentProgramXml (juce::XmlElement* xml);
    /** Whether a preset document differs from the live parameters; consumes xml. */
    bool differsFromPatch (juce::XmlElement* xml);

    /** Tells the host and the editor about a value (the framework's notification, made public). */
    void notifyParameterListeners (int index, float value) { sendParamChangeMessageToListeners (index, value); }

    /** Tells the host the step now held for every value it wrote between two steps (or out of
        range). Some format wrappers keep the value the host wrote and ignore notifications made
        while the write is under way, so the host would go on showing a value that never plays;
        a message-thread timer calls this shortly after such a write. Each value comes as a
        whole gesture (begin, change, end). */
    void announceHeldValues();

    //==============================================================================
    // The parameters as control ports (LV2), and the host's bypass through them.
    const ControlPorts::Description& describeControlPort (int index) const noexcept override { return ControlPorts::describe (index); }
    float toControlPort (int index, float normalised) const noexcept override          { return ControlPorts::toPort (index, normalised); }
    float fromControlPort (int index, float portValue) const noexcept override         { return ControlPorts::fromPort (index, portValue); }
    void setHostBypassed (bool bypassed) noexcept override                              { hostBypassed.store (bypassed, std::memory_order_relaxed); }
    void hostSetValues() noexcept override                                              { restoredSinceReset.store (true, std::memory_order_release); }

    /** Change flags the editor polls and clears on its own timer. */
    std::atomic<bool> presetChanged { false };
    std::atomic<bool> parametersChanged { false };
    std::atomic<bool> channelChanged { false };

    //==============================================================================
    /** Resting on silence is on by default; tests turn it off to compare the two paths. Call it
        where the audio thread is not running. */
    void setRestingEnabled (bool shouldRest) noexcept { restingEnabled = shouldRest; }

    /** Model switches the audio thread has carried out so far (for tests and diagnostics). */
    int getNumModelSwitches() const noexcept        { return modelSwitches.load (std::memory_order_relaxed); }

    /** The audio thread's view of the models; read only where the audio thread is not running. */
    int getPlayingModelIndex() const noexcept       { return currentModel; }
    int getIncomingModelIndex() const noexcept      { return targetModel; }
    bool isCrossfading() const noexcept             { return crossfadeActive; }
    int getRampLength() const noexcept              { return rampLength; }
    float getWetGain() const noexcept               { return wetGain; }
    int getModelSwitchDelaySamples() const noexcept { return modelSwitchDelaySamples; }
    ModuleModel& getModel (int index) noexcept      { return *models[(size_t) juce::jlimit (0, ParameterTable::numModels - 1, index)]; }

private:
    void resetModels();
    float storedValue (int index) const noexcept;
    void storeValue (int index, float value) noexcept;
    void takeChorusTypeWrites() noexcept;
    void countTowardsModelSwitch (int numSamples) noexcept;
    void startModelSwitch() noexcept;
    void pushChangedParameters() noexcept;
    void updateTempo() noexcept;
    void processSlice (float* left, float* right, int numSamples, bool stereoOut) noexcept;
    void runModel (int index, float* left, float* right, int numSamples, bool stereoOut, bool silentInput) noexcept;
    void restartModels() noexcept;
    bool isEffectOn() const noexcept;

    //==============================================================================
    std::atomic<int> currentProgram { 0 };
    ProgramRecord programs[numPrograms];
    std::atomic<float> currentValues[ParameterTable::count];

    // The chorus models, in model-index order. Only the audio thread (and prepareToPlay) use them.
    CE2Chorus ensembleModel;
    DimensionCChorus dimensionModel;
    TriChorus tribunalModel;
    const std::array<ModuleModel*, ParameterTable::numModels> models { &ensembleModel, &dimensionModel, &tribunalModel };

    // The host's bypass where a format wrapper passes it in (see setHostBypassed).
    std::atomic<bool> hostBypassed { false };

    // Audio-thread state.
    float lastHostTempo = std::numeric_limits<float>::quiet_NaN();   // NaN: the first reported tempo is always sent
    bool effectOn = true;
    juce::HeapBlock<float> dryLeft, dryRight, fadeLeft, fadeRight;
    int workCapacity = 0;
    int rampCounter = 0, rampLength = 2048;
    float wetStep = 0.0f, wetGain = 1.0f, wetTarget = 1.0f;
    int currentModel = 0, targetModel = 0;
    bool crossfadeActive = false;
    float crossfadeGain = 1.0f, crossfadeStep = 0.0f;
    float sentValues[ParameterTable::count] {};
    bool restingEnabled = true;

    // Set while the models hear nothing (the host's bypass, or the effect switched off and faded
    // out): what their delay lines hold is from before, so they start afresh when the audio comes
    // back through them.
    bool modelsHoldStaleAudio = false;

    // Parameters whose written value differed from the value held (one bit each), for announceHeldValues.
    std::atomic<unsigned int> heldValuesToAnnounce { 0 };

    // Model switch, timed in audio samples: writers count "chorusType" writes; the audio thread
    // notices a new count and, when the value selects another model than the one last requested,
    // switches once modelSwitchDelaySamples have passed since.
    static constexpr int noModelSwitchDue = -1;
    std::atomic<unsigned int> chorusTypeWrites { 0 };
    unsigned int chorusTypeWritesSeen = 0;
    int requestedModel = 0;
    int modelSwitchDelaySamples = 2205;
    int samplesUntilModelSwitch = noModelSwitchDue;
    std::atomic<int> modelSwitches { 0 };

    // A state or program restore raises the flag; the audio thread lowers it at the next block and,
    // when no audio has run since the last reset, resets again from the restored values.
    std::atomic<bool> restoredSinceReset { false };
    bool heardSinceReset = false;

    // Last, so it goes first: the destructor waits here for an announcement in progress on the
    // message thread, before anything the announcement reads is gone. Empty without announcements.
    std::optional<DetachableTimer::Connection> heldValueAnnouncements;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VireldoTZ7351AudioProcessor)
};

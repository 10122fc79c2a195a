#include "PluginProcessor.h"

#include "FactoryContent.h"
#include "PresetPaths.h"
#include "../dsp/SampleRateClass.h"
#include "../gui/editor/PluginEditor.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
    /** A gain below this counts as silence: the fades end here rather than creeping towards 0. */
    constexpr float silentGain = 1.0e-15f;

    /** How soon a host hears the step it wrote between, from the message thread. */
    constexpr int heldValueAnnouncementMs = 30;

    /** Processor parameter i (2 .. 8) is model parameter i - 1. */
    constexpr int modelIndexOf (int processorIndex) noexcept { return processorIndex - 1; }

    /** The parameters forwarded to the models, in the order they are sent at the start of a block. */
    constexpr int pushOrder[] { ParameterTable::stereo, ParameterTable::sync, ParameterTable::rate,
                                ParameterTable::rateSync, ParameterTable::depth, ParameterTable::mix,
                                ParameterTable::level };

    /** Whether every sample is +0 or -0: the magnitude bits of all of them together are zero (a NaN
        or a denormal counts as signal). No early exit, so the loop vectorises. */
    bool isDigitalSilence (const float* samples, int numSamples) noexcept
    {
        std::uint32_t magnitudeBits = 0;

        for (int k = 0; k < numSamples; ++k)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + k, sizeof (bits));
            magnitudeBits |= bits & 0x7fffffffu;
        }

        return magnitudeBits == 0;
    }

    float valueSentToModels (int index, float value) noexcept
    {
        if (ParameterTable::isSwitch (index))
            return ParameterTable::isOn (value) ? 1.0f : 0.0f;

        return value;
    }
}

//==============================================================================
VireldoTZ7351AudioProcessor::VireldoTZ7351AudioProcessor (HeldStepAnnouncements announcements)
    // Main buses enabled from the start: a bus that is off by default becomes an optional LV2 port, which a
    // host may leave unconnected. The mono layouts are offered through isBusesLayoutSupported.
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < ParameterTable::count; ++i)
        currentValues[i].store (ParameterTable::defaultOf (i));

    if (announcements == HeldStepAnnouncements::toHost)
        heldValueAnnouncements.emplace (heldValueAnnouncementMs, [this] { announceHeldValues(); });

    // The models are driven from the audio thread, where nothing may be posted; nobody listens anyway.
    for (auto* model : models)
        model->setArrangementAnnouncements (false);
}

VireldoTZ7351AudioProcessor::~VireldoTZ7351AudioProcessor() = default;

const juce::String VireldoTZ7351AudioProcessor::getName() const
{
    return JucePlugin_Name;
}

bool VireldoTZ7351AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // (2, 2), (1, 2) and (1, 1): a mono input may feed one or both outputs.
    const auto ins = layouts.getMainInputChannels();
    const auto outs = layouts.getMainOutputChannels();
    return (ins == 2 && outs == 2) || (ins == 1 && (outs == 1 || outs == 2));
}

//==============================================================================
void VireldoTZ7351AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto rate = (float) sampleRate;
    rampLength = SampleRateClass::shortRampLength (rate);
    rampCounter = rampLength;
    modelSwitchDelaySamples = juce::jmax (1, juce::roundToInt (sampleRate * modelSwitchDelayMs / 1000.0));

    workCapacity = juce::jmax (minimumWorkCapacity, samplesPerBlock);
    for (auto* work : { &dryLeft, &dryRight, &fadeLeft, &fadeRight })
        work->calloc ((size_t) workCapacity);

    for (auto* model : models)
    {
        model->setSampleRate (rate);
        model->setBlockSize (workCapacity);
    }

    resetModels();
}

void VireldoTZ7351AudioProcessor::resetModels()
{
    heardSinceReset = false;
    restoredSinceReset.store (false, std::memory_order_relaxed);   // the live values are taken now

    effectOn = isEffectOn();
    wetStep = 0.0f;
    rampCounter = rampLength;
    wetGain = wetTarget = effectOn ? 1.0f : 0.0f;

    currentModel = targetModel = requestedModel = ParameterTable::modelIndexFor (currentValues[ParameterTable::chorusType].load());
    modelsHoldStaleAudio = false;
    crossfadeActive = false;
    crossfadeGain = 1.0f;
    crossfadeStep = 0.0f;

    // The model was just chosen from the live value: earlier type writes are settled.
    chorusTypeWritesSeen = chorusTypeWrites.load();
    samplesUntilModelSwitch = noModelSwitchDue;

    for (auto* model : models)
    {
        model->reset();
        model->setParameter (ModelParameterTable::bypass, 1.0f);
    }

    updateTempo();

    for (int index : { ParameterTable::rate, ParameterTable::rateSync, ParameterTable::depth,
                       ParameterTable::mix, ParameterTable::level, ParameterTable::stereo, ParameterTable::sync })
    {
        sentValues[index] = valueSentToModels (index, currentValues[index].load());

        for (auto* model : models)
            model->setParameter (modelIndexOf (index), sentValues[index]);
    }

    for (auto* model : models)
        model->prepare();
}

bool VireldoTZ7351AudioProcessor::isEffectOn() const noexcept
{
    // The footswitch, and the host's bypass where the format hands it over: either one fades the
    // effect out, with the same ramp.
    return ParameterTable::isOn (currentValues[ParameterTable::onBypass].load())
        && ! hostBypassed.load (std::memory_order_relaxed);
}

void VireldoTZ7351AudioProcessor::releaseResources()
{
    for (auto* work : { &dryLeft, &dryRight, &fadeLeft, &fadeRight })
        work->free();

    workCapacity = 0;
}

//==============================================================================
void VireldoTZ7351AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = getTotalNumOutputChannels();

    if (numSamples <= 0 || buffer.getNumChannels() == 0)
        return;

    const bool stereoIn = numInputs > 1 && buffer.getNumChannels() > 1;
    const bool stereoOut = numOutputs > 1 && buffer.getNumChannels() > 1;

    float* left = buffer.getWritePointer (0);
    float* right = stereoIn || stereoOut ? buffer.getWritePointer (1) : nullptr;

    if (stereoOut && ! stereoIn)
        juce::FloatVectorOperations::copy (right, left, numSamples);   // a mono input feeds both outputs

    if (workCapacity == 0)
        return;   // never prepared: nothing to run

    // A restore that came after the preparation, with nothing heard since, starts the audio as a
    // fresh instance with those settings would: the restored model at once, no fade, no ramp, no
    // smoothing from the values before. Once audio has run, a restore is a change like any other.
    if (restoredSinceReset.load (std::memory_order_relaxed)
         && restoredSinceReset.exchange (false, std::memory_order_acquire) && ! heardSinceReset)
        resetModels();

    heardSinceReset = true;

    effectOn = isEffectOn();
    takeChorusTypeWrites();

    // Switched off and faded out: the models are not run at all. The model-switch delay still
    // counts, so a type change made meanwhile is in place when the effect comes back. What the
    // delay lines hold is then from before the switch-off: the models start afresh when the effect
    // comes back, as after a bypass the host carries out itself.
    if (! effectOn && wetGain < silentGain)
    {
        modelsHoldStaleAudio = true;
        countTowardsModelSwitch (numSamples);
        return;
    }

    if (modelsHoldStaleAudio)
        restartModels();

    updateTempo();
    pushChangedParameters();

    // A host block longer than the work arrays is processed in slices, never by growing them here;
    // a due model switch also ends a slice, so it happens on the very sample it is due.
    for (int offset = 0; offset < numSamples;)
    {
        if (samplesUntilModelSwitch == 0)
            startModelSwitch();

        int sliceLength = juce::jmin (workCapacity, numSamples - offset);
        if (samplesUntilModelSwitch != noModelSwitchDue)
            sliceLength = juce::jmin (sliceLength, samplesUntilModelSwitch);

        processSlice (left + offset, right != nullptr ? right + offset : nullptr, sliceLength, stereoOut);
        countTowardsModelSwitch (sliceLength);
        offset += sliceLength;
    }
}

void VireldoTZ7351AudioProcessor::restartModels() noexcept
{
    // The playing model (the incoming one, if a fade was running) starts as after a preparation:
    // empty delay lines, the LFO at its start, every value in force without a ramp.
    modelsHoldStaleAudio = false;
    currentModel = targetModel;
    crossfadeActive = false;
    crossfadeGain = 1.0f;
    models[(size_t) currentModel]->reset();
    models[(size_t) currentModel]->prepare();
}

void VireldoTZ7351AudioProcessor::runModel (int index, float* left, float* right, int numSamples,
                                             bool stereoOut, bool silentInput) noexcept
{
    auto& model = *models[(size_t) index];

    // Zeros into a model at rest give zeros out: only its modulation and ramps need to move.
    if (silentInput && restingEnabled && model.isAtRest (stereoOut))
        model.advanceAtRest (numSamples, stereoOut);
    else if (stereoOut)
        model.processStereo (left, right, numSamples);
    else
        model.processMono (left, numSamples);
}

void VireldoTZ7351AudioProcessor::processSlice (float* left, float* right, int numSamples, bool stereoOut) noexcept
{
    using juce::FloatVectorOperations;

    // With the effect fully on and no ramp to run, the on/off mix would return the processed signal
    // unchanged, so neither the dry copy nor the mix is needed.
    const float target = effectOn ? 1.0f : 0.0f;
    const bool rampRuns = target != wetTarget || rampCounter < rampLength || wetGain != 1.0f;

    if (rampRuns)
    {
        FloatVectorOperations::copy (dryLeft, left, numSamples);
        if (right != nullptr)
            FloatVectorOperations::copy (dryRight, right, numSamples);
    }

    if (crossfadeActive)
    {
        FloatVectorOperations::copy (fadeLeft, left, numSamples);
        if (stereoOut)
            FloatVectorOperations::copy (fadeRight, right, numSamples);
    }

    const bool silentInput = isDigitalSilence (left, numSamples)
                          && (right == nullptr || isDigitalSilence (right, numSamples));

    runModel (currentModel, left, right, numSamples, stereoOut, silentInput);

    if (crossfadeActive)
    {
        runModel (targetModel, fadeLeft, fadeRight, numSamples, stereoOut, silentInput);

        if (! stereoOut)
            FloatVectorOperations::copy (fadeRight, fadeLeft, numSamples);

        // Linear fade from the playing model to the incoming one; once it ends inside the slice,
        // the rest of the slice comes from the incoming model alone.
        for (int k = 0; k < numSamples; ++k)
        {
            if (crossfadeGain > silentGain)
                crossfadeGain += crossfadeStep;

            if (crossfadeGain <= silentGain && crossfadeActive)
            {
                crossfadeGain = 0.0f;
                crossfadeActive = false;
                currentModel = targetModel;
            }

            const float g = crossfadeGain;
            left[k] = (1.0f - g) * fadeLeft[k] + g * left[k];
            if (stereoOut)
                right[k] = (1.0f - g) * fadeRight[k] + g * right[k];
        }
    }

    if (! rampRuns)
        return;

    // The on/off ramp mixes the processed signal with the dry input.
    if (target != wetTarget)
    {
        wetTarget = target;
        rampCounter = 0;
        wetStep = (target - wetGain) * (1.0f / (float) rampLength);
    }

    for (int k = 0; k < numSamples; ++k)
    {
        if (rampCounter < rampLength)
        {
            // The last step lands on the target itself: a float sum after a reversal can end a hair
            // away from it, which would leave the chorus leaking in (or the fully-on saving lost) for good.
            if (++rampCounter == rampLength)
                wetGain = wetTarget;
            else
                wetGain = juce::jlimit (0.0f, 1.0f, wetGain + wetStep);
        }

        const float w = wetGain;
        left[k] = (1.0f - w) * dryLeft[k] + w * left[k];
        if (stereoOut)
            right[k] = (1.0f - w) * dryRight[k] + w * right[k];
    }
}

void VireldoTZ7351AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    modelsHoldStaleAudio = true;

    // The host's own bypass leaves the audio as it came; a mono input still reaches both outputs.
    if (getTotalNumInputChannels() == 1)
        for (int channel = 1; channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, buffer.getNumSamples());
}

void VireldoTZ7351AudioProcessor::processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&)
{
    modelsHoldStaleAudio = true;
}

void VireldoTZ7351AudioProcessor::updateTempo() noexcept
{
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (! position.hasValue())
        return;

    const auto bpm = position->getBpm();
    if (! bpm.hasValue())
        return;

    // A tempo that is not finite is a host fault; the models keep the tempo they have.
    const auto tempo = (float) *bpm;
    if (! std::isfinite (tempo) || tempo == lastHostTempo)
        return;

    lastHostTempo = tempo;
    for (auto* model : models)
        model->setTempo (tempo);
}

void VireldoTZ7351AudioProcessor::pushChangedParameters() noexcept
{
    for (int index : pushOrder)
    {
        const float value = valueSentToModels (index, currentValues[index].load (std::memory_order_relaxed));
        if (value == sentValues[index])
            continue;

        sentValues[index] = value;
        const int modelIndex = modelIndexOf (index);

        for (auto* model : models)
            model->setParameter (modelIndex, value);

        // Both models of a running fade are heard, and the outgoing one may be switched back to:
        // each applies the change, so whichever ends up playing has every current value.
        models[(size_t) targetModel]->parameterChanged (modelIndex);
        if (crossfadeActive && currentModel != targetModel)
            models[(size_t) currentModel]->parameterChanged (modelIndex);
    }
}

void VireldoTZ7351AudioProcessor::takeChorusTypeWrites() noexcept
{
    const auto writes = chorusTypeWrites.load (std::memory_order_acquire);
    if (writes == chorusTypeWritesSeen)
        return;

    chorusTypeWritesSeen = writes;

    // A write that asks for another model restarts the delay, so a quick series of type changes
    // makes one switch. A write of the model already asked for (a host ramping the lane within one
    // model's range) leaves a running delay alone and starts none.
    const int requested = ParameterTable::modelIndexFor (currentValues[ParameterTable::chorusType].load());
    if (requested == requestedModel)
        return;

    requestedModel = requested;
    samplesUntilModelSwitch = modelSwitchDelaySamples;
}

void VireldoTZ7351AudioProcessor::countTowardsModelSwitch (int numSamples) noexcept
{
    if (samplesUntilModelSwitch == noModelSwitchDue)
        return;

    samplesUntilModelSwitch = juce::jmax (0, samplesUntilModelSwitch - numSamples);

    // Switched off, nothing is heard: a due switch is carried out at once, with the values of now,
    // and fades in with the effect.
    if (samplesUntilModelSwitch == 0 && ! effectOn && wetGain < silentGain)
    {
        pushChangedParameters();
        startModelSwitch();
    }
}

void VireldoTZ7351AudioProcessor::startModelSwitch() noexcept
{
    samplesUntilModelSwitch = noModelSwitchDue;

    const int requested = requestedModel;
    if (requested == targetModel)
        return;

    modelSwitches.fetch_add (1, std::memory_order_relaxed);

    if (crossfadeActive && requested == currentModel)
    {
        // Back to the model that is still playing while another fades in: the two models swap
        // roles and the fade continues from where the mix stands, so neither model is reset
        // while it is being heard and the output stays continuous.
        std::swap (currentModel, targetModel);
        crossfadeGain = 1.0f - crossfadeGain;
        return;
    }

    targetModel = requested;
    crossfadeGain = 1.0f;
    crossfadeStep = -(1.0f / (float) rampLength);
    models[(size_t) targetModel]->reset();
    models[(size_t) targetModel]->prepare();
    crossfadeActive = true;
}

//==============================================================================
float VireldoTZ7351AudioProcessor::storedValue (int index) const noexcept
{
    const auto& program = programs[currentProgram.load()];
    return program.parameterValues[program.activeChannel.load()][index].load (std::memory_order_relaxed);
}

void VireldoTZ7351AudioProcessor::storeValue (int index, float value) noexcept
{
    auto& program = programs[currentProgram.load()];
    program.parameterValues[program.activeChannel.load()][index].store (value, std::memory_order_relaxed);
    currentValues[index].store (value, std::memory_order_relaxed);
}

const juce::String VireldoTZ7351AudioProcessor::getParameterName (int index)
{
    return ParameterTable::nameOf (index);
}

juce::String VireldoTZ7351AudioProcessor::getParameterID (int index)
{
    // Hosts identify parameters by name: stable across versions, and LV2 needs IDs that start with a letter.
    return ParameterTable::nameOf (index);
}

float VireldoTZ7351AudioProcessor::getParameter (int index)
{
    return ParameterTable::isValid (index) ? storedValue (index) : 0.0f;
}

const juce::String VireldoTZ7351AudioProcessor::getParameterText (int index)
{
    if (! ParameterTable::isValid (index))
        return {};

    return ParameterTable::textFor (index, currentValues[index].load());
}

float VireldoTZ7351AudioProcessor::getParameterDefaultValue (int index)
{
    return ParameterTable::defaultOf (index);
}

void VireldoTZ7351AudioProcessor::setParameter (int index, float value)
{
    if (! ParameterTable::isValid (index))
        return;

    const float held = ParameterTable::sanitise (index, value);
    storeValue (index, held);
    parametersChanged = true;

    if (held != value)
        heldValuesToAnnounce.fetch_or (1u << index, std::memory_order_release);

    // The audio thread times the switch from the first block that sees this write.
    if (index == ParameterTable::chorusType)
        chorusTypeWrites.fetch_add (1, std::memory_order_release);
}

void VireldoTZ7351AudioProcessor::announceHeldValues()
{
    // Acquire: whatever the writing thread did before its write (a host adding its listener, say)
    // is in place before the announcement reaches the listeners.
    const auto pending = heldValuesToAnnounce.exchange (0, std::memory_order_acquire);

    // A change the plug-in makes on its own comes to the host as a whole gesture, as a hand on a
    // control does: a VST3 host expects every edit between a beginEdit and an endEdit.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < ParameterTable::count; ++i)
    {
        if ((pending & (1u << i)) != 0)
        {
            beginParameterChangeGesture (i);
            notifyParameterListeners (i, storedValue (i));
            endParameterChangeGesture (i);
        }
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

int VireldoTZ7351AudioProcessor::getParameterNumSteps (int index)
{
    const int steps = ParameterTable::numStepsOf (index);
    return steps > 0 ? steps : AudioProcessor::getDefaultNumParameterSteps();
}

bool VireldoTZ7351AudioProcessor::isParameterDiscrete (int index) const
{
    return ParameterTable::numStepsOf (index) > 0;
}

//==============================================================================
void VireldoTZ7351AudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    currentProgram = index;

    for (int i = 0; i < ParameterTable::count; ++i)
    {
        const float value = storedValue (i);
        setParameter (i, value);
        notifyParameterListeners (i, value);
    }

    // Every restore (host state, program state, program change) ends here.
    restoredSinceReset.store (true, std::memory_order_release);

    parametersChanged = true;
    channelChanged = true;
    presetChanged = true;
}

const juce::String VireldoTZ7351AudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& program = programs[index];
    return PresetPaths::displayName (program.presetPath[program.activeChannel.load()].get());
}

//==============================================================================
juce::String VireldoTZ7351AudioProcessor::getActivePresetPath() const
{
    return getPresetPath (getActiveChannel());
}

juce::String VireldoTZ7351AudioProcessor::getPresetPath (int channel) const
{
    if (channel < 0 || channel >= ProgramRecord::numChannels)
        return {};

    return programs[currentProgram.load()].presetPath[channel].get();
}

void VireldoTZ7351AudioProcessor::setActivePresetPath (const juce::String& path)
{
    programs[currentProgram.load()].presetPath[getActiveChannel()].set (path);
}

int VireldoTZ7351AudioProcessor::getActiveChannel() const noexcept
{
    return programs[currentProgram.load()].activeChannel.load();
}

void VireldoTZ7351AudioProcessor::setActiveChannel (int channel)
{
    programs[currentProgram.load()].activeChannel = juce::jlimit (0, ProgramRecord::numChannels - 1, channel);
}

void VireldoTZ7351AudioProcessor::copyChannel (int from, int to)
{
    if (from < 0 || to < 0 || from >= ProgramRecord::numChannels || to >= ProgramRecord::numChannels)
        return;

    auto& program = programs[currentProgram.load()];
    for (int i = 0; i < ParameterTable::count; ++i)
        program.parameterValues[to][i].store (program.parameterValues[from][i].load());
}

//==============================================================================
juce::AudioProcessorEditor* VireldoTZ7351AudioProcessor::createEditor()
{
    // A package installed the factory presets and the manual for every user in a shared folder: they
    // reach this user's folders before the window lists them.
    FactoryContent::installFromSharedData();
    return new VireldoTZ7351AudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VireldoTZ7351AudioProcessor();
}

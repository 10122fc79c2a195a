#include "PluginProcessor.h"
#include "PresetPaths.h"
#include "../dsp/SampleRateClass.h"
#include "../gui/editor/PluginEditor.h"

#include <cmath>

namespace
{
    /** How often the message thread looks for a due model switch. A type change may arrive on any
        thread (automation runs on the audio thread), and only the message thread may start timers,
        so the delay is measured against a deadline instead of a restarted one-shot timer. */
    constexpr int modelSwitchPollMs = 10;

    /** A gain below this counts as silence: the fades end here rather than creeping towards 0. */
    constexpr float silentGain = 1.0e-15f;

    /** Processor parameter i (2 .. 8) is model parameter i - 1. */
    constexpr int modelIndexOf (int processorIndex) noexcept { return processorIndex - 1; }

    /** The parameters forwarded to the models, in the order they are sent at the start of a block. */
    constexpr int pushOrder[] { ParameterTable::stereo, ParameterTable::sync, ParameterTable::rate,
                                ParameterTable::rateSync, ParameterTable::depth, ParameterTable::mix,
                                ParameterTable::level };

    float valueSentToModels (int index, float value) noexcept
    {
        if (ParameterTable::isSwitch (index))
            return ParameterTable::isOn (value) ? 1.0f : 0.0f;

        return value;
    }
}

//==============================================================================
VireldoTZ7351AudioProcessor::VireldoTZ7351AudioProcessor()
    // Main buses enabled from the start: a bus that is off by default becomes an optional LV2 port, which a
    // host may leave unconnected. The mono layouts are offered through isBusesLayoutSupported.
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < ParameterTable::count; ++i)
        currentValues[i].store (ParameterTable::defaultOf (i));

    startTimer (modelSwitchPollMs);
}

VireldoTZ7351AudioProcessor::~VireldoTZ7351AudioProcessor()
{
    stopTimer();
}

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
    effectOn = ParameterTable::isOn (currentValues[ParameterTable::onBypass].load());
    wetStep = 0.0f;
    rampCounter = rampLength;
    wetGain = wetTarget = effectOn ? 1.0f : 0.0f;

    currentModel = targetModel = ParameterTable::modelIndexFor (currentValues[ParameterTable::chorusType].load());
    crossfadeActive = false;
    crossfadeGain = 1.0f;
    crossfadeStep = 0.0f;
    requestedModel.store (noModelSwitch);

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

    effectOn = ParameterTable::isOn (currentValues[ParameterTable::onBypass].load());

    // Switched off and faded out (or never prepared): the models are not run at all.
    if ((! effectOn && wetGain < silentGain) || workCapacity == 0)
        return;

    updateTempo();
    startPendingModelSwitch();
    pushChangedParameters();

    // A host block longer than the work arrays is processed in slices, never by growing them here.
    for (int offset = 0; offset < numSamples; offset += workCapacity)
    {
        const int sliceLength = juce::jmin (workCapacity, numSamples - offset);
        processSlice (left + offset, right != nullptr ? right + offset : nullptr, sliceLength, stereoOut);
    }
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

    if (stereoOut)
        models[(size_t) currentModel]->processStereo (left, right, numSamples);
    else
        models[(size_t) currentModel]->processMono (left, numSamples);

    if (crossfadeActive)
    {
        if (stereoOut)
        {
            models[(size_t) targetModel]->processStereo (fadeLeft, fadeRight, numSamples);
        }
        else
        {
            models[(size_t) targetModel]->processMono (fadeLeft, numSamples);
            FloatVectorOperations::copy (fadeRight, fadeLeft, numSamples);
        }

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
            ++rampCounter;
            wetGain += wetStep;
            if (wetGain > 1.0f)
                wetGain = 1.0f;
            else if (wetGain < silentGain)
                wetGain = 0.0f;
        }

        const float w = wetGain;
        left[k] = (1.0f - w) * dryLeft[k] + w * left[k];
        if (stereoOut)
            right[k] = (1.0f - w) * dryRight[k] + w * right[k];
    }
}

void VireldoTZ7351AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's own bypass leaves the audio as it came; a mono input still reaches both outputs.
    if (getTotalNumInputChannels() == 1)
        for (int channel = 1; channel < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, buffer.getNumSamples());
}

void VireldoTZ7351AudioProcessor::processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) {}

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

        models[(size_t) targetModel]->parameterChanged (modelIndex);
    }
}

void VireldoTZ7351AudioProcessor::startPendingModelSwitch() noexcept
{
    const int requested = requestedModel.exchange (noModelSwitch);
    if (requested == noModelSwitch || requested == targetModel)
        return;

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
void VireldoTZ7351AudioProcessor::timerCallback()
{
    serviceModelSwitch (nowMs());
}

void VireldoTZ7351AudioProcessor::serviceModelSwitch (double now)
{
    if (! modelSwitchArmed.load() || now < modelSwitchDueMs.load())
        return;

    modelSwitchArmed.store (false);
    requestedModel.store (ParameterTable::modelIndexFor (currentValues[ParameterTable::chorusType].load()));
    ++modelSwitchRequests;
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

    storeValue (index, ParameterTable::sanitise (index, value));
    parametersChanged = true;

    if (index == ParameterTable::chorusType)
    {
        // (Re)arm the switch: each further type change postpones it by the full delay.
        modelSwitchDueMs.store (nowMs() + modelSwitchDelayMs);
        modelSwitchArmed.store (true);
    }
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

    parametersChanged = true;
    channelChanged = true;
    presetChanged = true;
}

const juce::String VireldoTZ7351AudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& program = programs[index];
    return PresetPaths::displayName (program.presetPath[program.activeChannel.load()]);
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

    return programs[currentProgram.load()].presetPath[channel];
}

void VireldoTZ7351AudioProcessor::setActivePresetPath (const juce::String& path)
{
    programs[currentProgram.load()].presetPath[getActiveChannel()] = path;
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
    return new VireldoTZ7351AudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VireldoTZ7351AudioProcessor();
}

/*
 * Carries what the chorus models share: parameters, LFO rate, gain ramps, the engage fade and the
 * resting state. A change takes two steps: setParameter() stores values and targets, then
 * parameterChanged() or update() sets them moving. prepare() puts everything in force at once,
 * without glides. process() picks the mono or stereo path, which runs the model's own chain
 * according to the engage state. During silence isAtRest() and advanceAtRest() can stand in for
 * the chain while modulation and ramps keep their time.
 */
#include "ChorusModel.h"

#include "../SampleRateClass.h"
#include "../TempoSync.h"

#include <algorithm>
#include <cmath>

ChorusModel::ChorusModel()
{
    // Only storage is made here: the virtual getLfo() and getDelayLine() cannot reach the derived
    // model until its own constructor runs.
    allocateParameters (ModelParameterTable::count);
}

// Meant for the derived constructor's body, where the virtual calls below find that model's LFO,
// delay lines and overrides.
void ChorusModel::applyDefaultsAndInitialise() noexcept
{
    for (int i = 0; i < ModelParameterTable::count; ++i)
        setParameter (i, getDefaultParameterValue (i));

    clear();
    initialise();
}

void ChorusModel::setSampleRate (float hz) noexcept
{
    ModuleModel::setSampleRate (hz);
    getLfo().setSampleRate (hz);

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).setSampleRate (hz);

    compressor.setSampleRate (hz);
    inputHighPass.setSampleRate (hz);
    outputHighPass.setSampleRate (hz);
    wetVolume.setSampleRate (hz);
    dryVolume.setSampleRate (hz);
    outputVolume.setSampleRate (hz);
}

void ChorusModel::clear() noexcept
{
    // The lines must be examined afresh before isAtRest() may count them as quiet.
    quietDelayLines = 0;
    getLfo().clear();

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).clear();

    compressor.clear();
    inputHighPass.clear();
    outputHighPass.clear();
}

void ChorusModel::initialise() noexcept
{
    getLfo().initialise();

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).initialise();

    compressor.initialise();
    inputHighPass.initialise();
    outputHighPass.initialise();
    wetVolume.reset();
    dryVolume.reset();
    outputVolume.reset();
}

// Called in mid-ramp, this restarts the three gain glides from their present values over a full
// ramp length.
void ChorusModel::update() noexcept
{
    decideEngageState();
    updateRate();

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).update();

    compressor.update();
    inputHighPass.update();
    outputHighPass.update();
    wetVolume.startRamp();
    dryVolume.startRamp();
    outputVolume.startRamp();
}

void ChorusModel::setParameter (int index, float value) noexcept
{
    if (! (index >= 0 && index < numParameters))
        return;

    parameters[(size_t) index] = value;

    switch (index)
    {
        case ModelParameterTable::bypass:
            // A positive value engages the effect and 0 bypasses it. This is only the request;
            // decideEngageState() starts the fade.
            engaged = value > 0.0f;
            break;

        case ModelParameterTable::rate:
            rate = value;
            break;

        case ModelParameterTable::rateSync:
            rateSync = value;
            break;

        case ModelParameterTable::depth:
            // Maps 0 to 1 linearly onto the depth range, so 0.5 gives the midpoint. The value is
            // kept for prepare() to hand out again.
            depthMs = value * (maxDepthMs - minDepthMs) + minDepthMs;

            for (int i = 0; i < getNumDelayLines(); ++i)
                getDelayLine (i).setDepth (depthMs);

            break;

        case ModelParameterTable::mix:
            mix = value;
            wetVolume.setTarget (value);
            // The two targets add up to 1: a mix of 0.25 gives wet 0.25 and dry 0.75.
            dryVolume.setTarget (1.0f - value);
            break;

        case ModelParameterTable::level:
            // A level of 0.5 is unity gain and 1 doubles the signal.
            outputGain = 2.0f * value;
            outputVolume.setTarget (2.0f * value);
            break;

        case ModelParameterTable::stereoOn:
            setStereoMode (value > 0.0f, announcesArrangement);
            break;

        case ModelParameterTable::syncOn:
            syncOn = value > 0.0f;
            break;

        default:
            break;
    }
}

void ChorusModel::parameterChanged (int index) noexcept
{
    switch (index)
    {
        case ModelParameterTable::bypass:
            decideEngageState();
            break;

        case ModelParameterTable::rate:
        case ModelParameterTable::rateSync:
        case ModelParameterTable::syncOn:
            // All three controls feed one frequency, so a change to one works it out again from
            // the stored set.
            updateRate();
            break;

        case ModelParameterTable::depth:
            for (int i = 0; i < getNumDelayLines(); ++i)
                getDelayLine (i).startDepthRamp();

            break;

        case ModelParameterTable::mix:
            wetVolume.startRamp();
            dryVolume.startRamp();
            break;

        case ModelParameterTable::level:
            outputVolume.startRamp();
            break;

        default:
            break;
    }
}

void ChorusModel::setBlockSize (int numSamples)
{
    ModuleModel::setBlockSize (numSamples);
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const size_t size = (size_t) std::max (numSamples, 0);
    fadeBufferLeft = std::make_unique<float[]> (size);
    fadeBufferRight = std::make_unique<float[]> (size);
}

void ChorusModel::prepare() noexcept
{
    // With both flags equal, the decideEngageState() inside update() sees no change, so playback
    // starts settled instead of fading.
    wasEngaged = engaged;
    engageState = engaged ? EngageState::Engaged : EngageState::Bypassed;
    fadeWetGain = engaged ? 1.0f : 0.0f;
    fadeDryGain = engaged ? 0.0f : 1.0f;

    fadeLength = SampleRateClass::shortRampLength (sampleRate);
    // At 44100 Hz the fade takes 2048 samples, a step of 1/2048. The length is a power of two, so
    // the steps from 0 add up to exactly 1.
    fadeStep = 1.0f / (float) fadeLength;

    // Must precede update(), which puts the model's own settings into force along with the shared
    // ones.
    prepareOwnBlocks();

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).setDelay (baseDelayMs);

    compressor.setCapacitance (CompanderStage::defaultCapacitance);
    inputHighPass.setFrequency (dcBlockerHz);
    outputHighPass.setFrequency (dcBlockerHz);

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).setDepth (depthMs);

    wetVolume.setTarget (mix);
    dryVolume.setTarget (1.0f - mix);
    setStereoMode (stereoOn, announcesArrangement);
    outputVolume.setTarget (outputGain);

    update();   // coefficients into force; the volumes, armed by reset(), jump to their targets

    // Comes after update(), because the rate target is worked out there.
    getLfo().snapRate();

    for (int i = 0; i < getNumDelayLines(); ++i)
        getDelayLine (i).snapToTargets();
}

void ChorusModel::updateRate() noexcept
{
    // With sync on, a quarter note at 120 beats per minute gives 2 Hz. An infinite or NaN result
    // leaves the LFO at its former frequency.
    const float hz = TempoSync::lfoRateHz (rate, rateSync, syncOn, tempo);

    if (! std::isfinite (hz))
        return;

    getLfo().setFrequency (hz);
    getLfo().update();
}

void ChorusModel::decideEngageState() noexcept
{
    // Makes repeated calls harmless; without it each update() would put a settled model back into
    // a fade.
    if (engaged == wasEngaged)
        return;

    // A change in the middle of a fade reverses it from the gains already reached.
    engageState = engaged ? EngageState::FadingIn : EngageState::FadingOut;
    wasEngaged = engaged;
}

void ChorusModel::beginBlock (int numSamples) noexcept
{
    // A fade copies numSamples values into the buffers, so they must have grown before the chain
    // runs.
    if (numSamples > maxBlockSize)
        setBlockSize (numSamples);   // allocates; the processor announces blocks large enough to avoid it

    // With sync off a new tempo goes unnoticed here; switching sync on calls updateRate(), which
    // reads the present one.
    if (syncOn && tempo != lastTempo)   // a tempo that is not a number counts as changed
    {
        lastTempo = tempo;
        updateRate();
    }
}

// Looks only at stored states, not at the input, whose silence the caller has to know about. The
// cheap filter checks come first, the scan of the delay lines last.
bool ChorusModel::isAtRest (bool stereo) noexcept
{
    // Only an engaged model rests: a fade needs its audio.
    if (engageState != EngageState::Engaged)
        return false;

    const double largestState = largerOf (largestOwnStateMagnitude (stereo),
                                           largerOf (compressor.largestStateMagnitude (stereo ? 2 : 1),
                                                      largerOf (inputHighPass.largestStateMagnitude(),
                                                                 outputHighPass.largestStateMagnitude())));
    // Written as a negation so that a NaN also counts as not at rest.
    if (! (largestState < restBound))
        return false;

    // A line that rests is only fed zeros, so it stays quiet: each needs looking at once.
    const unsigned int lines = delayLinesInUse (stereo);

    for (int i = 0; i < getNumDelayLines(); ++i)
    {
        const unsigned int bit = 1u << i;

        if ((lines & bit) == 0 || (quietDelayLines & bit) != 0)
            continue;

        // Lines already found quiet keep their bits, so the next call skips them and looks again
        // at this one.
        if (! getDelayLine (i).holdsOnlyQuietWithin (longestDelayMs, restBound))
            return false;

        quietDelayLines |= bit;
    }

    return true;
}

// Takes the place of a process call for a silent block and touches no audio. quietDelayLines is
// left standing, unlike in the process methods.
void ChorusModel::advanceAtRest (int numSamples, bool stereo) noexcept
{
    beginBlock (numSamples);
    advanceModulationAtRest (numSamples, stereo);

    const unsigned int lines = delayLinesInUse (stereo);
    for (int i = 0; i < getNumDelayLines(); ++i)
        if ((lines & (1u << i)) != 0)
            getDelayLine (i).advanceSilently (numSamples);

    wetVolume.advance (numSamples);
    dryVolume.advance (numSamples);
    outputVolume.advance (numSamples);
    advanceOwnRampsAtRest (numSamples);
}

void ChorusModel::processStereo (float* left, float* right, int numSamples) noexcept
{
    beginBlock (numSamples);
    // This block may write sound into the lines, so earlier findings of quiet no longer hold.
    quietDelayLines = 0;

    switch (engageState)
    {
        case EngageState::Engaged:
            runChainStereo (left, right, numSamples);
            break;

        case EngageState::FadingIn:
        case EngageState::FadingOut:
            // The chain overwrites its input in place, so the dry signal has to be saved first.
            std::copy (left, left + numSamples, fadeBufferLeft.get());
            std::copy (right, right + numSamples, fadeBufferRight.get());
            runChainStereo (left, right, numSamples);
            mixFade (left, right, numSamples);
            break;

        case EngageState::Bypassed:
            break;   // inert: nothing advances
    }
}

void ChorusModel::processMono (float* samples, int numSamples) noexcept
{
    beginBlock (numSamples);
    quietDelayLines = 0;

    switch (engageState)
    {
        case EngageState::Engaged:
            runChainMono (samples, numSamples);
            break;

        case EngageState::FadingIn:
        case EngageState::FadingOut:
            std::copy (samples, samples + numSamples, fadeBufferLeft.get());
            runChainMono (samples, numSamples);
            mixFade (samples, nullptr, numSamples);
            break;

        case EngageState::Bypassed:
            break;
    }
}

void ChorusModel::mixFade (float* left, float* right, int numSamples) noexcept
{
    // Read once, since engageState may change inside the loop. The frames left in the block then
    // mix at gains of 1 and 0 and set the same end values again.
    const bool fadingIn = engageState == EngageState::FadingIn;
    const float* dryLeft = fadeBufferLeft.get();
    const float* dryRight = fadeBufferRight.get();

    for (int k = 0; k < numSamples; ++k)
    {
        left[k] = dryLeft[k] * fadeDryGain + left[k] * fadeWetGain;

        if (right != nullptr)
            right[k] = dryRight[k] * fadeDryGain + right[k] * fadeWetGain;

        // The gains move after the frame is mixed, so the first frame of a fade is the old state.
        if (fadingIn)
        {
            if (fadeWetGain < 1.0f)
            {
                // From 0 at 44100 Hz, 2048 frames bring the gain to 1; the next frame is mixed
                // fully wet and then ends the fade.
                fadeWetGain += fadeStep;
                fadeDryGain -= fadeStep;
            }
            else
            {
                fadeWetGain = 1.0f;
                fadeDryGain = 0.0f;
                engageState = EngageState::Engaged;
            }
        }
        else
        {
            if (fadeDryGain < 1.0f)
            {
                // A fade reversed at a wet gain of 0.25 needs only a quarter of the length, 512 of
                // 2048 frames, to get back to dry.
                fadeDryGain += fadeStep;
                fadeWetGain -= fadeStep;
            }
            else
            {
                fadeDryGain = 1.0f;
                fadeWetGain = 0.0f;
                engageState = EngageState::Bypassed;
            }
        }
    }
}

void ChorusModel::process (float* left, float* right, int numSamples) noexcept
{
    if (numInputs == 1 && stereoOn)
    {
        // The stereo chain works on both channels in place, so the single input is doubled to feed
        // the right delay too.
        std::copy (left, left + numSamples, right);
        processStereo (left, right, numSamples);
    }
    else if (numInputs == 1)
    {
        processMono (left, numSamples);
        // Here right is only an output, filled after processing. With an input count other than 1
        // or 2, both buffers stay untouched.
        std::copy (left, left + numSamples, right);
    }
    else if (numInputs == 2)
    {
        processStereo (left, right, numSamples);
    }
}

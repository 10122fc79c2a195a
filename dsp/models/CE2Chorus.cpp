/*
 * Runs the sample path of the two-delay chorus and passes each life-cycle call on to the blocks it
 * owns, after the base class has served the shared ones. Mono and stereo go through one templated
 * chain; what differs is the delay stage handed in as a lambda. That stage also ticks the LFO,
 * once per frame, so advanceModulationAtRest() must make the same calls when no audio runs.
 */
#include "CE2Chorus.h"

void CE2Chorus::setSampleRate (float hz) noexcept
{
    ChorusModel::setSampleRate (hz);
    lfoSmoother.setSampleRate (hz);
    preEmphasis.setSampleRate (hz);
    antiAliasing.setSampleRate (hz);
    reconstruction.setSampleRate (hz);
    deEmphasis.setSampleRate (hz);
    expander.setSampleRate (hz);
}

void CE2Chorus::clear() noexcept
{
    ChorusModel::clear();
    lfoSmoother.clear();
    preEmphasis.clear();
    antiAliasing.clear();
    reconstruction.clear();
    deEmphasis.clear();
    expander.clear();
}

void CE2Chorus::initialise() noexcept
{
    ChorusModel::initialise();
    lfoSmoother.initialise();
    preEmphasis.initialise();
    antiAliasing.initialise();
    reconstruction.initialise();
    deEmphasis.initialise();
    expander.initialise();
}

void CE2Chorus::update() noexcept
{
    ChorusModel::update();
    lfoSmoother.update();
    preEmphasis.update();
    antiAliasing.update();
    reconstruction.update();
    deEmphasis.update();
    expander.update();
}

void CE2Chorus::prepareOwnBlocks() noexcept
{
    // Only settings are given here; prepare() calls update() afterwards, which reaches both
    // blocks.
    lfoSmoother.setFrequency (lfoSmoothingHz);
    expander.setCapacitance (CompanderStage::defaultCapacitance);
}

template <typename Sample, typename DelayStage>
void CE2Chorus::runChain (float* left, float* right, int numSamples, DelayStage&& delayStage) noexcept
{
    for (int k = 0; k < numSamples; ++k)
    {
        Sample dry;
        // The call also fills in dry, taken after pre-emphasis, so both parts of the sum need the
        // de-emphasis below.
        Sample wet = emphasisedInput (readFrame<Sample> (left, right, k), preEmphasis, antiAliasing, dry);
        delayStage (wet);
        leaveDelay (wet, reconstruction, expander);

        processSample (wetVolume, wet);
        processSample (dryVolume, dry);

        // At a settled mix of 0.5 the sum is 0.65 of the wet signal plus 0.5 of the dry.
        Sample sum = wetSumGain * wet + dry;
        processSample (deEmphasis, sum);
        sum = outputHighPass.highPass (sum);
        processSample (outputVolume, sum);
        writeFrame (left, right, k, sum);
    }
}

void CE2Chorus::runChainMono (float* samples, int numSamples) noexcept
{
    runChain<double> (samples, nullptr, numSamples, [this] (double& wet) { delayLeft.process (wet, smoothedSweep()); });
}

void CE2Chorus::runChainStereo (float* left, float* right, int numSamples) noexcept
{
    if (stereoOn)
    {
        // The right delay follows the LFO half a cycle later: the two delays move in opposite directions.
        runChain<StereoSample> (left, right, numSamples, [this] (StereoSample& wet) {
            const StereoSample smoothed = smoothedSweepPair();
            ModulatingDelayLine::processEach (delayLeft, delayRight, wet, (float) smoothed[0], (float) smoothed[1]);
        });
    }
    else if (delayLeft.sweepsInStepWith (delayRight))
    {
        runChain<StereoSample> (left, right, numSamples, [this] (StereoSample& wet) {
            ModulatingDelayLine::processInStep (delayLeft, delayRight, wet, smoothedSweep());
        });
    }
    else
    {
        runChain<StereoSample> (left, right, numSamples, [this] (StereoSample& wet) {
            // Read once and shared: a second call would tick the LFO twice in one frame and double
            // its speed.
            const float sweep = smoothedSweep();
            ModulatingDelayLine::processEach (delayLeft, delayRight, wet, sweep, sweep);
        });
    }
}

unsigned int CE2Chorus::delayLinesInUse (bool stereo) const noexcept
{
    // Bit i stands for getDelayLine (i); mono runs only delayLeft.
    return stereo ? 0b11u : 0b01u;
}

double CE2Chorus::largestOwnStateMagnitude (bool stereo) const noexcept
{
    const int lanes = stereo ? 2 : 1;
    // The LFO smoother is left out because its state follows the sweep, not the sound, and could
    // keep the model from resting.
    return largerOf (largerOf (preEmphasis.largestStateMagnitude(), antiAliasing.largestStateMagnitude()),
                      largerOf (largerOf (reconstruction.largestStateMagnitude(), deEmphasis.largestStateMagnitude()),
                                 expander.largestStateMagnitude (lanes)));
}

// The returned sweeps are dropped; what counts is the movement of the phase and the smoother
// states.
void CE2Chorus::advanceModulationAtRest (int numSamples, bool stereo) noexcept
{
    // The same LFO calls as the chains above, sample by sample, so the sweep resumes where it would be.
    if (stereo && stereoOn)
        for (int k = 0; k < numSamples; ++k)
            smoothedSweepPair();
    else
        for (int k = 0; k < numSamples; ++k)
            smoothedSweep();
}

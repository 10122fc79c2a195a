/*
 * Splits each frame into a dry signal and a compressed copy, delays that copy into a wet and a
 * cross signal, and mixes the three. runChain holds the order of the steps, while runChainMono and
 * runChainStereo supply the delay stage, which picks the delay lines and their sweep values. The
 * three resting methods at the end describe the same layouts, so a change to a delay stage must be
 * carried over to them.
 */
#include "DimensionCChorus.h"

// A block missing from this list would keep working with the old rate. The LFO and the delay lines
// are not listed; the base class can reach them through getLfo and getDelayLine.
void DimensionCChorus::setSampleRate (float hz) noexcept
{
    ChorusModel::setSampleRate (hz);
    lfoSmoother.setSampleRate (hz);
    antiAliasing.setSampleRate (hz);
    reconstructionA.setSampleRate (hz);
    expanderA.setSampleRate (hz);
    reconstructionB.setSampleRate (hz);
    expanderB.setSampleRate (hz);
    preEmphasis.setSampleRate (hz);
    deEmphasis.setSampleRate (hz);
    crossFilter.setSampleRate (hz);
    crossVolume.setSampleRate (hz);
}

void DimensionCChorus::clear() noexcept
{
    // crossVolume is absent because it holds a gain, not signal; initialise resets it.
    ChorusModel::clear();
    lfoSmoother.clear();
    antiAliasing.clear();
    reconstructionA.clear();
    expanderA.clear();
    reconstructionB.clear();
    expanderB.clear();
    preEmphasis.clear();
    deEmphasis.clear();
    crossFilter.clear();
}

void DimensionCChorus::initialise() noexcept
{
    ChorusModel::initialise();
    lfoSmoother.initialise();
    antiAliasing.initialise();
    reconstructionA.initialise();
    expanderA.initialise();
    reconstructionB.initialise();
    expanderB.initialise();
    preEmphasis.initialise();
    deEmphasis.initialise();
    crossFilter.initialise();
    crossVolume.reset();
}

void DimensionCChorus::update() noexcept
{
    ChorusModel::update();
    lfoSmoother.update();
    antiAliasing.update();
    reconstructionA.update();
    expanderA.update();
    reconstructionB.update();
    expanderB.update();
    preEmphasis.update();
    deEmphasis.update();
    crossFilter.update();
    crossVolume.startRamp();
}

// Moves only the target of the cross gain; the ramp starts in parameterChanged or update.
void DimensionCChorus::setParameter (int index, float value) noexcept
{
    ChorusModel::setParameter (index, value);

    if (index == ModelParameterTable::mix)
        crossVolume.setTarget (value);   // the cross signal follows the wet level
}

void DimensionCChorus::parameterChanged (int index) noexcept
{
    ChorusModel::parameterChanged (index);

    if (index == ModelParameterTable::mix)
        crossVolume.startRamp();
}

// The index is also the bit position in delayLinesInUse: index 3, line D, is 0b1000.
ModulatingDelayLine& DimensionCChorus::getDelayLine (int index) noexcept
{
    switch (index)
    {
        case 0:  return delayA;
        case 1:  return delayB;
        case 2:  return delayC;
        default: return delayD;
    }
}

void DimensionCChorus::prepareOwnBlocks() noexcept
{
    lfoSmoother.setFrequency (lfoSmoothingHz);
    expanderA.setCapacitance (CompanderStage::defaultCapacitance);
    expanderB.setCapacitance (CompanderStage::defaultCapacitance);
    crossVolume.setTarget (mix);
}

// delayStage must assign cross, which it receives without a meaningful value, and replaces wet in
// place.
template <typename Sample, typename DelayStage>
void DimensionCChorus::runChain (float* left, float* right, int numSamples, DelayStage&& delayStage) noexcept
{
    for (int k = 0; k < numSamples; ++k)
    {
        Sample dry;
        Sample wet = emphasisedInput (readFrame<Sample> (left, right, k), preEmphasis, antiAliasing, dry);
        Sample cross;
        delayStage (wet, cross);

        cross = -cross;   // the cross path is inverted before its shelf
        processSample (crossFilter, cross);

        processSample (wetVolume, wet);
        processSample (crossVolume, cross);
        processSample (dryVolume, dry);

        // Wet and dry both carry the pre-emphasis, so one de-emphasis serves their sum. The cross
        // signal joins after it and keeps the shape of its own shelf.
        Sample sum = wet + dry;
        processSample (deEmphasis, sum);
        // In stereo a cross pair of 0.2 and -0.1 is added as -0.1 left and 0.2 right; in mono it
        // is added unswapped.
        sum = sum + crossedOver (cross);
        sum = outputHighPass.highPass (sum);
        processSample (outputVolume, sum);
        writeFrame (left, right, k, outputMakeUp * sum);
    }
}

void DimensionCChorus::runChainMono (float* samples, int numSamples) noexcept
{
    // Wet and cross signal share one reconstruction filter and expander, on its two channels.
    runChain<double> (samples, nullptr, numSamples, [this] (double& wet, double& cross) {
        const StereoSample sweep = smoothedSweep();
        StereoSample delayed { wet, wet };
        ModulatingDelayLine::processEach (delayA, delayB, delayed, (float) sweep[0], (float) sweep[1]);
        leaveDelay (delayed, reconstructionA, expanderA);
        wet = delayed[0];
        cross = delayed[1];
    });
}

void DimensionCChorus::runChainStereo (float* left, float* right, int numSamples) noexcept
{
    if (stereoOn)
    {
        // Left swept by the wave, right by its antiphase copy; each wet signal is the other's cross signal.
        runChain<StereoSample> (left, right, numSamples, [this] (StereoSample& wet, StereoSample& cross) {
            const StereoSample sweep = smoothedSweep();
            ModulatingDelayLine::processEach (delayA, delayD, wet, (float) sweep[0], (float) sweep[1]);
            leaveDelay (wet, reconstructionA, expanderA);
            // Copied after the expander, so reconstructionB and expanderB stay idle in this
            // layout.
            cross = wet;
        });
    }
    else
    {
        // Each channel delayed at the wave (wet) and at its antiphase copy (cross).
        const bool inStep = delayA.sweepsInStepWith (delayB) && delayC.sweepsInStepWith (delayD);

        runChain<StereoSample> (left, right, numSamples, [this, inStep] (StereoSample& wet, StereoSample& cross) {
            const StereoSample sweep = smoothedSweep();
            // The copy must be taken before the delay lines overwrite wet, or the cross signal
            // would be delayed twice.
            cross = wet;

            // Both branches give A and B the first sweep value and C and D the second; inStep
            // holds for the whole block.
            if (inStep)
            {
                ModulatingDelayLine::processInStep (delayA, delayB, wet, (float) sweep[0]);
                ModulatingDelayLine::processInStep (delayC, delayD, cross, (float) sweep[1]);
            }
            else
            {
                ModulatingDelayLine::processEach (delayA, delayB, wet, (float) sweep[0], (float) sweep[0]);
                ModulatingDelayLine::processEach (delayC, delayD, cross, (float) sweep[1], (float) sweep[1]);
            }

            leaveDelay (wet, reconstructionA, expanderA);
            leaveDelay (cross, reconstructionB, expanderB);
        });
    }
}

unsigned int DimensionCChorus::delayLinesInUse (bool stereo) const noexcept
{
    if (! stereo)
        return 0b0011u;   // A and B

    return stereoOn ? 0b1001u : 0b1111u;   // A and D, or all four
}

double DimensionCChorus::largestOwnStateMagnitude (bool stereo) const noexcept
{
    // expanderA is asked for two channels even in mono, where the second carries the cross signal.
    // lfoSmoother is not counted, since it follows the running LFO and would hold off resting in
    // silence.
    double largest = largerOf (largerOf (antiAliasing.largestStateMagnitude(), reconstructionA.largestStateMagnitude()),
                                largerOf (largerOf (expanderA.largestStateMagnitude (2), preEmphasis.largestStateMagnitude()),
                                           largerOf (deEmphasis.largestStateMagnitude(), crossFilter.largestStateMagnitude())));

    // The second reconstruction filter and expander carry the cross signal only in stereo without "StereoOn".
    if (stereo && ! stereoOn)
        largest = largerOf (largest, largerOf (reconstructionB.largestStateMagnitude(), expanderB.largestStateMagnitude (2)));

    return largest;
}

void DimensionCChorus::advanceModulationAtRest (int numSamples, bool) noexcept
{
    // Each delay stage takes one sweep per frame, so 64 silent frames need 64 calls to leave the
    // LFO and its smoother where audio would have.
    for (int k = 0; k < numSamples; ++k)
        smoothedSweep();
}

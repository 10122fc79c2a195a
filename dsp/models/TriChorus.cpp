/*
 * Builds three modulated voices from one compressed, band-limited copy of the input and adds them
 * to the dry signal. runChain does the work common to all layouts and ticks the LFO once per frame
 * for three values, one per voice; the voice stage passed to it chooses the delay lines and how
 * the voices spread over the channels. The resting methods at the end must agree with those stages
 * on which lines and channels are running.
 */
#include "TriChorus.h"

void TriChorus::setSampleRate (float hz) noexcept
{
    ChorusModel::setSampleRate (hz);
    antiAliasing.setSampleRate (hz);
    voiceReconstruction1.setSampleRate (hz);
    voiceExpander1.setSampleRate (hz);
    voiceReconstruction2.setSampleRate (hz);
    voiceExpander2.setSampleRate (hz);
    voiceReconstruction3.setSampleRate (hz);
    voiceExpander3.setSampleRate (hz);
}

void TriChorus::clear() noexcept
{
    ChorusModel::clear();
    antiAliasing.clear();
    voiceReconstruction1.clear();
    voiceExpander1.clear();
    voiceReconstruction2.clear();
    voiceExpander2.clear();
    voiceReconstruction3.clear();
    voiceExpander3.clear();
}

void TriChorus::initialise() noexcept
{
    ChorusModel::initialise();
    antiAliasing.initialise();
    voiceReconstruction1.initialise();
    voiceExpander1.initialise();
    voiceReconstruction2.initialise();
    voiceExpander2.initialise();
    voiceReconstruction3.initialise();
    voiceExpander3.initialise();
}

void TriChorus::update() noexcept
{
    ChorusModel::update();
    antiAliasing.update();
    voiceReconstruction1.update();
    voiceExpander1.update();
    voiceReconstruction2.update();
    voiceExpander2.update();
    voiceReconstruction3.update();
    voiceExpander3.update();
}

// Index n is also bit n in delayLinesInUse, so voiceDelay4 is index 3 and bit 0b001000.
ModulatingDelayLine& TriChorus::getDelayLine (int index) noexcept
{
    switch (index)
    {
        case 0:  return voiceDelay1;
        case 1:  return voiceDelay2;
        case 2:  return voiceDelay3;
        case 3:  return voiceDelay4;
        case 4:  return voiceDelay5;
        default: return voiceDelay6;
    }
}

void TriChorus::prepareOwnBlocks() noexcept
{
    voiceExpander1.setCapacitance (CompanderStage::defaultCapacitance);
    voiceExpander2.setCapacitance (CompanderStage::defaultCapacitance);
    voiceExpander3.setCapacitance (CompanderStage::defaultCapacitance);
}

// Each voice needs its own filter and expander, because their states follow a differently delayed
// signal. Saturation also acts on each voice before the sum. The sum is left unscaled: three
// voices at 0.2 return 0.6, and runChain applies wetSumGain.
template <typename Sample>
Sample TriChorus::finishVoices (Sample voice1, Sample voice2, Sample voice3) noexcept
{
    leaveDelay (voice1, voiceReconstruction1, voiceExpander1);
    leaveDelay (voice2, voiceReconstruction2, voiceExpander2);
    leaveDelay (voice3, voiceReconstruction3, voiceExpander3);
    return voice1 + voice2 + voice3;
}

template <typename Sample, typename VoiceStage>
void TriChorus::runChain (float* left, float* right, int numSamples, VoiceStage&& voiceStage) noexcept
{
    for (int k = 0; k < numSamples; ++k)
    {
        Sample dry = readFrame<Sample> (left, right, k);   // the raw input, not DC-blocked
        // The DC blocker works on the copy alone, ahead of the compressor, so an offset does not
        // count as level there.
        const Sample wet = compressedForDelay (inputHighPass.highPass (dry), antiAliasing);

        float m0, m1, m2;
        lfo.tickTriple (m0, m1, m2);
        Sample sum = voiceStage (wet, m0, m1, m2);

        // Only the voices pass this second blocker; the dry signal joins later and keeps any
        // offset it has.
        sum = outputHighPass.highPass (sum);
        processSample (wetVolume, sum);
        processSample (dryVolume, dry);
        sum = wetSumGain * sum + dry;
        processSample (outputVolume, sum);
        writeFrame (left, right, k, sum);
    }
}

void TriChorus::runChainMono (float* samples, int numSamples) noexcept
{
    runChain<double> (samples, nullptr, numSamples, [this] (double wet, float m0, float m1, float m2) {
        // Each voice needs its own copy, since process overwrites the sample it is given.
        double voice1 = wet, voice2 = wet, voice3 = wet;
        voiceDelay1.process (voice1, m0);
        voiceDelay2.process (voice2, m1);
        voiceDelay3.process (voice3, m2);
        return finishVoices (voice1, voice2, voice3);
    });
}

void TriChorus::runChainStereo (float* left, float* right, int numSamples) noexcept
{
    if (stereoOn)
    {
        // Left, centre and right voices, each on its own phase; the centre is heard on both sides.
        runChain<StereoSample> (left, right, numSamples, [this] (StereoSample wet, float m0, float m1, float m2) {
            // An input of 0.6 left and 0.2 right gives a centre voice of 0.4. Halving keeps the
            // centre at the level of the sides when both channels are equal.
            double leftVoice = wet[0], rightVoice = wet[1];
            double centreVoice = 0.5 * (leftVoice + rightVoice);
            voiceDelay1.process (leftVoice, m0);
            voiceDelay2.process (centreVoice, m1);
            voiceDelay3.process (rightVoice, m2);
            leaveDelay (leftVoice, voiceReconstruction1, voiceExpander1);
            leaveDelay (centreVoice, voiceReconstruction2, voiceExpander2);
            leaveDelay (rightVoice, voiceReconstruction3, voiceExpander3);
            // The centre is filtered and expanded once, then added to both sides, so each side
            // sums two voices instead of three.
            return Stereo::make (leftVoice + centreVoice, rightVoice + centreVoice);
        });
    }
    else
    {
        // Three voices per channel; the left and right voices of the same phase share their filters' two channels.
        const bool inStep = voiceDelay1.sweepsInStepWith (voiceDelay4) && voiceDelay2.sweepsInStepWith (voiceDelay5)
                         && voiceDelay3.sweepsInStepWith (voiceDelay6);

        runChain<StereoSample> (left, right, numSamples, [this, inStep] (StereoSample wet, float m0, float m1, float m2) {
            StereoSample voice1 = wet, voice2 = wet, voice3 = wet;

            // Both branches sweep the left and right line of a voice with the same LFO value. The
            // in-step one passes it once for the pair, and the choice is made once per block.
            if (inStep)
            {
                ModulatingDelayLine::processInStep (voiceDelay1, voiceDelay4, voice1, m0);
                ModulatingDelayLine::processInStep (voiceDelay2, voiceDelay5, voice2, m1);
                ModulatingDelayLine::processInStep (voiceDelay3, voiceDelay6, voice3, m2);
            }
            else
            {
                ModulatingDelayLine::processEach (voiceDelay1, voiceDelay4, voice1, m0, m0);
                ModulatingDelayLine::processEach (voiceDelay2, voiceDelay5, voice2, m1, m1);
                ModulatingDelayLine::processEach (voiceDelay3, voiceDelay6, voice3, m2, m2);
            }

            return finishVoices (voice1, voice2, voice3);
        });
    }
}

unsigned int TriChorus::delayLinesInUse (bool stereo) const noexcept
{
    return ! stereo || stereoOn ? 0b000111u : 0b111111u;
}

double TriChorus::largestOwnStateMagnitude (bool stereo) const noexcept
{
    double largest = antiAliasing.largestStateMagnitude();

    // All three filters run in every layout, so no layout test is needed here.
    for (const auto* reconstruction : { &voiceReconstruction1, &voiceReconstruction2, &voiceReconstruction3 })
        largest = largerOf (largest, reconstruction->largestStateMagnitude());

    // In mono the voices are single values, so one expander channel is enough to ask for.
    for (const auto* expander : { &voiceExpander1, &voiceExpander2, &voiceExpander3 })
        largest = largerOf (largest, expander->largestStateMagnitude (stereo ? 2 : 1));

    return largest;
}

void TriChorus::advanceModulationAtRest (int numSamples, bool) noexcept
{
    // The values are thrown away; only the LFO's progress counts. One tick per silent frame
    // matches runChain, so the sweep resumes where continuous audio would have brought it.
    float m0, m1, m2;
    for (int k = 0; k < numSamples; ++k)
        lfo.tickTriple (m0, m1, m2);
}

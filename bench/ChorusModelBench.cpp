// Cost of each chorus model on one second of 48 kHz audio in 512-sample blocks, in each chain form:
// the model alone, and the whole processor playing it (dry copy, on/off ramp and parameter check
// included). The "xRealtime" counter is seconds of audio processed per second of CPU time.
#include "dsp/models/CE2Chorus.h"
#include "dsp/models/DimensionCChorus.h"
#include "dsp/models/TriChorus.h"
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 512;
constexpr int secondLength = 48000;

enum ChainForm { mono = 0, stereo = 1, stereoOn = 2 };

// The phase argument shifts only the 220 Hz partial, so signals made with 0.0 and 1.0 differ and
// the stereo forms get two unlike channels. The amplitudes 0.3 and 0.2 keep the peak within 0.5.
std::vector<float> testSignal (double phase)
{
    std::vector<float> x (secondLength);

    for (int n = 0; n < secondLength; ++n)
        x[(size_t) n] = (float) (0.3 * std::sin (2.0 * 3.141592653589793 * 220.0 * n / sampleRate + phase)
                                 + 0.2 * std::sin (2.0 * 3.141592653589793 * 331.0 * n / sampleRate));

    return x;
}

// Times a model called directly, without the processor around it. Setup and signal generation stay
// outside the measured loop, and the model's state carries on from one iteration to the next.
template <typename Model>
void modelSecond (benchmark::State& state)
{
    const auto form = (ChainForm) state.range (0);
    Model model;
    model.setSampleRate (sampleRate);
    model.setBlockSize (16384);
    model.reset();
    model.setParameter (0, 1.0f);
    // Index 6 is stereoOn in ModelParameterTable, so stereo and stereoOn both go through
    // processStereo and differ only in this value.
    model.setParameter (6, form == stereoOn ? 1.0f : 0.0f);
    // Comes after the parameters because it derives the playable state from the stored values and
    // leaves no ramps running into the measurement.
    model.prepare();

    const auto sourceLeft = testSignal (0.0), sourceRight = testSignal (1.0);
    auto left = sourceLeft, right = sourceRight;

    for (auto _ : state)
    {
        // The model overwrites its input, so each iteration needs the source again; otherwise it
        // would process its own output. The pause keeps these copies out of the result.
        state.PauseTiming();
        left = sourceLeft;
        right = sourceRight;
        state.ResumeTiming();

        for (int start = 0; start < secondLength; start += blockSize)
        {
            // 48000 is not a multiple of 512: 93 full blocks cover 47616 samples and the last one
            // has 384.
            const int n = std::min (blockSize, secondLength - start);

            if (form == mono)
                model.processMono (left.data() + start, n);
            else
                model.processStereo (left.data() + start, right.data() + start, n);
        }

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    // One iteration is one second of audio, so iterations per second is the real-time factor: 2 ms
    // per iteration reads as 500.
    state.counters["xRealtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}
}

/** The processor with one model selected: form mono is one input and one output, the stereo forms
    two of each, "StereoOn" set through the host's "stereo" parameter. */
void processorSecond (benchmark::State& state)
{
    // Argument 0 is the model type here, so the form comes second, unlike in modelSecond.
    const auto form = (ChainForm) state.range (1);
    const int channels = form == mono ? 1 : 2;

    VireldoTZ7351AudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
    processor.setBusesLayout (layout);

    // The host-side value is normalised: types 0, 1 and 2 become 0, 0.5 and 1. Both parameters are
    // set before prepareToPlay, so the run starts with the chosen model.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor.setParameter (ParameterTable::chorusType, 0.5f * (float) state.range (0));
    processor.setParameter (ParameterTable::stereo, form == stereoOn ? 1.0f : 0.0f);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const std::vector<float> source[2] { testSignal (0.0), testSignal (1.0) };
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        for (int start = 0; start < secondLength; start += blockSize)
        {
            const int n = std::min (blockSize, secondLength - start);
            // The last argument avoids reallocation, so shrinking to the final 384 samples and
            // growing back to 512 reuses the same memory.
            buffer.setSize (channels, n, false, false, true);

            // processBlock works in place, so the buffer is refilled for every block. This copy is
            // part of the measured time.
            for (int channel = 0; channel < channels; ++channel)
                buffer.copyFrom (channel, 0, source[channel].data() + start, n);

            processor.processBlock (buffer, midi);
        }

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["xRealtime"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK (modelSecond<CE2Chorus>)->Name ("Type1_CE2Chorus")->ArgName ("form")->Arg (mono)->Arg (stereo)->Arg (stereoOn)->Unit (benchmark::kMillisecond);
BENCHMARK (modelSecond<DimensionCChorus>)->Name ("Type2_DimensionCChorus")->ArgName ("form")->Arg (mono)->Arg (stereo)->Arg (stereoOn)->Unit (benchmark::kMillisecond);
BENCHMARK (modelSecond<TriChorus>)->Name ("Type3_TriChorus")->ArgName ("form")->Arg (mono)->Arg (stereo)->Arg (stereoOn)->Unit (benchmark::kMillisecond);
// The product of three types and three forms registers nine runs.
BENCHMARK (processorSecond)->Name ("Processor")->ArgNames ({ "type", "form" })->ArgsProduct ({ { 0, 1, 2 }, { mono, stereo, stereoOn } })->Unit (benchmark::kMillisecond);

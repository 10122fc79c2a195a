// What silence costs, and what a model switch costs the block it lands in.
//
// SilenceAgainstSignal: per model and layout, 48 kHz in 512-frame blocks, the CPU time of 60 s of
// digital silence after 1 s of signal (the benchmark's time), and as "silencePercent" that time
// against 60 s of signal after the same start.
//
// TypeSwitchBlock: at 192 kHz in 32-frame blocks, the longest block of a switch to each model (the
// one that resets and prepares the incoming model) against the median block, in microseconds.
#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

std::unique_ptr<VireldoTZ7351AudioProcessor> makeProcessor (int channels, double sampleRate, int blockSize, int type)
{
    auto processor = std::make_unique<VireldoTZ7351AudioProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
    processor->setBusesLayout (layout);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor->setParameter (ParameterTable::chorusType, 0.5f * (float) type);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** One second of the test signal per channel, or of digital silence: what the host hands over. */
std::vector<std::vector<float>> sourceFor (int channels, double sampleRate, bool silent)
{
    std::vector<std::vector<float>> source ((size_t) channels, std::vector<float> ((size_t) sampleRate, 0.0f));

    for (int channel = 0; channel < channels && ! silent; ++channel)
        for (size_t k = 0; k < source[(size_t) channel].size(); ++k)
            source[(size_t) channel][k] = (float) (0.3 * std::sin (2.0 * 3.141592653589793 * 220.0 * (double) k / sampleRate + channel)
                                                 + 0.2 * std::sin (2.0 * 3.141592653589793 * 331.0 * (double) k / sampleRate));

    return source;
}

/** Seconds of audio through the processor in blocks, copied from a one-second source. */
void run (VireldoTZ7351AudioProcessor& processor, juce::AudioBuffer<float>& buffer,
          const std::vector<std::vector<float>>& source, double seconds)
{
    juce::MidiBuffer midi;
    const int blockSize = buffer.getNumSamples();
    const int sourceLength = (int) source[0].size();
    const int blocks = (int) std::lround (seconds * sourceLength / blockSize);

    for (int block = 0, position = 0; block < blocks; ++block, position = (position + blockSize) % (sourceLength - blockSize))
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, source[(size_t) channel].data() + position, blockSize);

        processor.processBlock (buffer, midi);
    }
}

double secondsOf (Clock::duration d) { return std::chrono::duration<double> (d).count(); }

void silenceAgainstSignal (benchmark::State& state)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double startSeconds = 1.0, measuredSeconds = 60.0;
    const int type = (int) state.range (0), channels = (int) state.range (1);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    const auto signal = sourceFor (channels, sampleRate, false), silence = sourceFor (channels, sampleRate, true);
    double silenceTotal = 0.0, signalTotal = 0.0;

    for (auto _ : state)
    {
        double measured[2] {};

        for (const bool silent : { true, false })
        {
            auto processor = makeProcessor (channels, sampleRate, blockSize, type);
            run (*processor, buffer, signal, startSeconds);

            const auto start = Clock::now();
            run (*processor, buffer, silent ? silence : signal, measuredSeconds);
            measured[silent ? 0 : 1] = secondsOf (Clock::now() - start);
        }

        silenceTotal += measured[0];
        signalTotal += measured[1];
        state.SetIterationTime (measured[0]);
    }

    state.counters["silencePercent"] = 100.0 * silenceTotal / signalTotal;
    state.counters["signalMs"] = 1000.0 * signalTotal / (double) state.iterations();
}

void typeSwitchBlock (benchmark::State& state)
{
    constexpr double sampleRate = 192000.0;
    constexpr int blockSize = 32;
    const int type = (int) state.range (0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto signal = sourceFor (2, sampleRate, false);
    double worstTotal = 0.0, medianTotal = 0.0;

    for (auto _ : state)
    {
        // From another model: the first of the other two.
        auto processor = makeProcessor (2, sampleRate, blockSize, (type + 1) % 3);
        run (*processor, buffer, signal, 0.1);

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        processor->setParameter (ParameterTable::chorusType, 0.5f * (float) type);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        // 50 ms until the switch, then the fade: every block timed on its own.
        std::vector<double> blockSeconds;
        for (int block = 0; block < (int) (0.1 * sampleRate / blockSize); ++block)
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, signal[(size_t) channel].data() + block * blockSize, blockSize);

            const auto start = Clock::now();
            processor->processBlock (buffer, midi);
            blockSeconds.push_back (secondsOf (Clock::now() - start));
        }

        const double worst = *std::max_element (blockSeconds.begin(), blockSeconds.end());
        std::nth_element (blockSeconds.begin(), blockSeconds.begin() + (long) blockSeconds.size() / 2, blockSeconds.end());
        worstTotal += worst;
        medianTotal += blockSeconds[blockSeconds.size() / 2];
        state.SetIterationTime (worst);
    }

    state.counters["worstBlockUs"] = 1.0e6 * worstTotal / (double) state.iterations();
    state.counters["medianBlockUs"] = 1.0e6 * medianTotal / (double) state.iterations();
}
}

BENCHMARK (silenceAgainstSignal)->Name ("SilenceAgainstSignal")->ArgNames ({ "type", "channels" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 2, 1 } })->UseManualTime()->Iterations (2)->Unit (benchmark::kMillisecond);
BENCHMARK (typeSwitchBlock)->Name ("TypeSwitchBlock")->ArgName ("type")->DenseRange (0, 2)
    ->UseManualTime()->Iterations (20)->Unit (benchmark::kMicrosecond);

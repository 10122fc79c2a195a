#pragma once

#include "plugin/PluginProcessor.h"

#include <vector>

/** A processor with helpers to set it up like a host would. */
class TestProcessor : public VireldoTZ7351AudioProcessor
{
public:
    void configure (int numInputs, int numOutputs, double sampleRate, int samplesPerBlock)
    {
        BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
        setBusesLayout (layout);
        setRateAndBufferSizeDetails (sampleRate, samplesPerBlock);
        prepareToPlay (sampleRate, samplesPerBlock);
    }

    void write (int index, float value)
    {
        setParameter (index, value);
    }
};

/** A play head that reports a tempo, as a host's transport would; a test may change it between blocks. */
struct TempoPlayHead : juce::AudioPlayHead
{
    double bpm = 120.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};

/** A deterministic, chorus-friendly test signal: two detuned partials with a slow swell. */
inline std::vector<float> testSignal (int length, double sampleRate, double phaseOffset = 0.0)
{
    std::vector<float> signal ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const double t = i / sampleRate;
        signal[(size_t) i] = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t + phaseOffset)
                                    + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 331.0 * t)
                                    * (0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * t)));
    }
    return signal;
}

/** Runs interleaved channel data through the processor in blocks of blockSize; returns the output channels. */
inline std::vector<std::vector<float>> runBlocks (juce::AudioProcessor& processor,
                                                  const std::vector<std::vector<float>>& inputs,
                                                  int blockSize)
{
    const int numIn = processor.getTotalNumInputChannels();
    const int numOut = processor.getTotalNumOutputChannels();
    const int length = (int) inputs[0].size();
    std::vector<std::vector<float>> outputs ((size_t) numOut, std::vector<float> ((size_t) length));

    juce::AudioBuffer<float> buffer (juce::jmax (numIn, numOut), blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = juce::jmin (blockSize, length - start);
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        buffer.clear();

        for (int channel = 0; channel < numIn; ++channel)
            buffer.copyFrom (channel, 0, inputs[(size_t) channel].data() + start, n);

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < numOut; ++channel)
            std::copy (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + n,
                       outputs[(size_t) channel].data() + start);
    }

    return outputs;
}

/** Samples [from, to) of every channel. */
inline std::vector<std::vector<float>> sliceOf (const std::vector<std::vector<float>>& channels, int from, int to)
{
    std::vector<std::vector<float>> part;
    for (const auto& channel : channels)
        part.emplace_back (channel.begin() + from, channel.begin() + to);
    return part;
}

/** Appends the channels of tail to those of head. */
inline void append (std::vector<std::vector<float>>& head, const std::vector<std::vector<float>>& tail)
{
    for (size_t channel = 0; channel < head.size(); ++channel)
        head[channel].insert (head[channel].end(), tail[channel].begin(), tail[channel].end());
}

#include "OfflineRenderer.h"

#include "plugin/PluginProcessor.h"

namespace OfflineRenderer
{
namespace
{
    /** What a host's transport tells the processor: here only the tempo. */
    class FixedTempoPlayHead final : public juce::AudioPlayHead
    {
    public:
        explicit FixedTempoPlayHead (double beatsPerMinute) noexcept : bpm (beatsPerMinute) {}

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setIsPlaying (true);
            return info;
        }

    private:
        double bpm;
    };
}

void applySettings (VireldoTZ7351AudioProcessor& processor, const RenderSettings& settings)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < ParameterTable::count; ++i)
        processor.setParameter (i, settings.values[(size_t) i]);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void process (const RenderSettings& settings, juce::AudioBuffer<float>& audio, double sampleRate,
              int outputChannels, const std::function<void (double)>& progress)
{
    const int inputChannels = audio.getNumChannels();
    jassert (inputChannels == 1 || inputChannels == 2);
    jassert (outputChannels >= inputChannels && outputChannels <= 2);

    // The processor copies a mono input into the right output itself; the buffer only needs the room.
    audio.setSize (outputChannels, audio.getNumSamples(), true, true);

    VireldoTZ7351AudioProcessor processor;
    FixedTempoPlayHead playHead (settings.bpm);
    processor.setPlayHead (&playHead);
    applySettings (processor, settings);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputChannels));
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    const int length = audio.getNumSamples();

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = juce::jmin (blockSize, length - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), outputChannels, start, n);
        processor.processBlock (block, midi);

        if (progress)
            progress ((double) (start + n) / (double) length);
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);
}
}

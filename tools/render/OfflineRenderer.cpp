#include "OfflineRenderer.h"

#include "plugin/PluginProcessor.h"

namespace OfflineRenderer
{
/** What a host's transport tells the processor: here only the tempo. */
class Render::FixedTempoPlayHead final : public juce::AudioPlayHead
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

void applySettings (VireldoTZ7351AudioProcessor& processor, const RenderSettings& settings)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < ParameterTable::count; ++i)
        processor.setParameter (i, settings.values[(size_t) i]);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

Render::Render (const RenderSettings& settings, double sampleRate, int inputChannels, int numOutputChannels)
    : playHead (std::make_unique<FixedTempoPlayHead> (settings.bpm)),
      processor (std::make_unique<VireldoTZ7351AudioProcessor> (VireldoTZ7351AudioProcessor::HeldStepAnnouncements::none)),
      outputChannels (numOutputChannels)
{
    jassert (inputChannels == 1 || inputChannels == 2);
    jassert (outputChannels >= inputChannels && outputChannels <= 2);

    processor->setPlayHead (playHead.get());
    applySettings (*processor, settings);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputChannels));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputChannels));
    processor->setBusesLayout (layout);
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
}

Render::~Render()
{
    processor->releaseResources();
    processor->setPlayHead (nullptr);
}

void Render::process (juce::AudioBuffer<float>& piece)
{
    jassert (piece.getNumChannels() == outputChannels);

    juce::MidiBuffer midi;
    const int length = piece.getNumSamples();

    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (piece.getArrayOfWritePointers(), outputChannels, start, juce::jmin (blockSize, length - start));
        processor->processBlock (block, midi);
    }
}

void process (const RenderSettings& settings, juce::AudioBuffer<float>& audio, double sampleRate,
              int outputChannels, const std::function<void (double)>& progress)
{
    const int inputChannels = audio.getNumChannels();

    // The processor copies a mono input into the right output itself; the buffer only needs the room.
    audio.setSize (outputChannels, audio.getNumSamples(), true, true);

    Render render (settings, sampleRate, inputChannels, outputChannels);
    const int length = audio.getNumSamples();

    for (int start = 0; start < length; start += pieceSize)
    {
        const int n = juce::jmin (pieceSize, length - start);
        juce::AudioBuffer<float> piece (audio.getArrayOfWritePointers(), outputChannels, start, n);
        render.process (piece);

        if (progress)
            progress ((double) (start + n) / (double) length);
    }
}
}

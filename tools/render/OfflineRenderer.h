#pragma once

#include "RenderSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>

class VireldoTZ7351AudioProcessor;

/** Runs audio through the product's own processor, block by block as a host does, with a play
    head that reports the render's tempo. A fresh processor per render, so every file sounds as
    it would from the start of playback. */
namespace OfflineRenderer
{
    /** The block size of every render; the sound does not depend on it. */
    constexpr int blockSize = 512;

    /** How much of a file is read, processed and written at a time: 64 blocks. */
    constexpr int pieceSize = 64 * blockSize;

    /** Applies the settings to a processor that is not yet prepared. */
    void applySettings (VireldoTZ7351AudioProcessor& processor, const RenderSettings& settings);

    /** One render in progress: a fresh processor prepared for the file's rate and channel layout,
        fed the file piece by piece, so a long file never has to be held in memory whole. The
        processor sees blocks of blockSize counted from the file's start, as in one long piece,
        as long as every piece but the last is a whole number of blocks (see pieceSize). */
    class Render
    {
    public:
        Render (const RenderSettings& settings, double sampleRate, int inputChannels, int outputChannels);
        ~Render();

        /** Processes the next piece in place: its first inputChannels channels hold the input, and it
            has outputChannels channels (a mono input is spread over both outputs by the processor). */
        void process (juce::AudioBuffer<float>& piece);

    private:
        class FixedTempoPlayHead;
        std::unique_ptr<FixedTempoPlayHead> playHead;
        std::unique_ptr<VireldoTZ7351AudioProcessor> processor;
        int outputChannels;

        JUCE_DECLARE_NON_COPYABLE (Render)
    };

    /** Processes audio in place. A mono buffer becomes stereo when outputChannels is 2 (the
        processor spreads a mono input over both outputs); a stereo buffer stays stereo.
        progress, if given, is told the fraction done after each block. */
    void process (const RenderSettings& settings, juce::AudioBuffer<float>& audio, double sampleRate,
                  int outputChannels, const std::function<void (double)>& progress = {});
}

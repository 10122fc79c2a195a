#pragma once

#include "RenderSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

class VireldoTZ7351AudioProcessor;

/** Runs audio through the product's own processor, block by block as a host does, with a play
    head that reports the render's tempo. A fresh processor per render, so every file sounds as
    it would from the start of playback. */
namespace OfflineRenderer
{
    /** The block size of every render; the sound does not depend on it. */
    constexpr int blockSize = 512;

    /** Applies the settings to a processor that is not yet prepared. */
    void applySettings (VireldoTZ7351AudioProcessor& processor, const RenderSettings& settings);

    /** Processes audio in place. A mono buffer becomes stereo when outputChannels is 2 (the
        processor spreads a mono input over both outputs); a stereo buffer stays stereo.
        progress, if given, is told the fraction done after each block. */
    void process (const RenderSettings& settings, juce::AudioBuffer<float>& audio, double sampleRate,
                  int outputChannels, const std::function<void (double)>& progress = {});
}

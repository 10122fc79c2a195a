#pragma once

#include "ParameterTable.h"

#include <atomic>

/** One of the twelve programs: two complete settings (channel A and B), the channel in use,
    and the preset file each channel came from.

    Values and the active channel are atomics because host automation writes them on the audio
    thread while the message thread reads and writes them for state, presets and the editor.
    The preset paths are touched only on the message thread. */
struct ProgramRecord
{
    static constexpr int numChannels = 2;
    static constexpr const char* initialPresetPath = "Init.tzpr";

    ProgramRecord() noexcept
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            presetPath[channel] = initialPresetPath;

            for (int i = 0; i < ParameterTable::count; ++i)
                parameterValues[channel][i].store (ParameterTable::defaultOf (i), std::memory_order_relaxed);
        }
    }

    std::atomic<int> activeChannel { 0 };
    juce::String presetPath[numChannels];
    std::atomic<float> parameterValues[numChannels][ParameterTable::count];
};

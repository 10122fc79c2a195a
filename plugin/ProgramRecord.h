#pragma once

#include "ParameterTable.h"

#include <atomic>
#include <mutex>

/** A preset path that several threads use at once: state reading and the editor's preset
    operations write it, program names and state writing read it, and hosts call the state
    functions from threads of their own. Every access copies the text under a lock; the audio
    thread never touches it. */
class SharedPresetPath
{
public:
    explicit SharedPresetPath (const char* initial) : text (initial) {}

    juce::String get() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return text;
    }

    void set (const juce::String& newText)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        text = newText;
    }

private:
    mutable std::mutex mutex;
    juce::String text;
};

/** One of the twelve programs: two complete settings (channel A and B), the channel in use,
    and the preset file each channel came from.

    Values and the active channel are atomics because host automation writes them on the audio
    thread while other threads read and write them for state, presets and the editor. */
struct ProgramRecord
{
    static constexpr int numChannels = 2;
    static constexpr const char* initialPresetPath = "Init.tzpr";

    ProgramRecord() noexcept
    {
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < ParameterTable::count; ++i)
                parameterValues[channel][i].store (ParameterTable::defaultOf (i), std::memory_order_relaxed);
    }

    std::atomic<int> activeChannel { 0 };
    SharedPresetPath presetPath[numChannels] { SharedPresetPath (initialPresetPath), SharedPresetPath (initialPresetPath) };
    std::atomic<float> parameterValues[numChannels][ParameterTable::count];
};

#pragma once

#include "plugin/PluginProcessor.h"

#include <cstdio>
#include <cstdlib>

/** A broken invariant is a finding like a crash: report it and stop. */
inline void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

inline juce::MemoryBlock stateOf (VireldoTZ7351AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

/** Two processors for the whole run (building one per input would cost most of the time). The first
    is brought back to a fresh instance's state before every input so that runs stay reproducible;
    the second only ever reads complete states written by the first. The framework stays up until
    the process ends: its own shutdown must not race the exit. */
class FuzzProcessors
{
public:
    static FuzzProcessors& freshForInput()
    {
        static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
        static auto* processors = new FuzzProcessors();
        juce::ignoreUnused (initialiser);

        processors->first.setStateInformation (processors->freshState.getData(), (int) processors->freshState.getSize());
        return *processors;
    }

    VireldoTZ7351AudioProcessor first, second;

private:
    FuzzProcessors()
    {
        second.setStateInformation (freshState.getData(), (int) freshState.getSize());
        require (stateOf (second) == freshState, "a fresh state does not read back to itself");
    }

    const juce::MemoryBlock freshState { stateOf (first) };
};

/** Whatever was read, every program sits on channel A or B and every stored value is a number in 0..1. */
inline void requireEverythingInRange (VireldoTZ7351AudioProcessor& processor)
{
    const int current = processor.getCurrentProgram();
    require (current >= 0 && current < VireldoTZ7351AudioProcessor::numPrograms, "current program out of range");

    for (int program = 0; program < VireldoTZ7351AudioProcessor::numPrograms; ++program)
    {
        processor.setCurrentProgram (program);
        const int active = processor.getActiveChannel();
        require (active == 0 || active == 1, "active channel out of range");

        for (int channel = 0; channel < 2; ++channel)
        {
            processor.setActiveChannel (channel);
            for (int i = 0; i < processor.getNumParameters(); ++i)
            {
                const float value = processor.getParameter (i);
                require (value >= 0.0f && value <= 1.0f, "parameter value outside 0..1 or not a number");
            }
        }

        processor.setActiveChannel (active);
    }

    processor.setCurrentProgram (current);
}

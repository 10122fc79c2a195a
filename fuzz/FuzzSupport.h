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

inline juce::MemoryBlock currentProgramStateOf (VireldoTZ7351AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getCurrentProgramStateInformation (state);
    return state;
}

/** A number from 0 to count - 1 that the input chooses, so that the fuzzer can steer it. */
inline int chosenByInput (const uint8_t* data, size_t size, int count)
{
    return size > 0 ? (int) (data[size - 1] % (uint8_t) count) : 0;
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

        processors->makeFresh (processors->first);

        // Now and then, prove that the reset really gives a fresh instance's state.
        if (processors->inputs++ % checkResetEvery == 0)
            require (stateOf (processors->first) == processors->freshState, "the reset does not give a fresh state");

        return *processors;
    }

    VireldoTZ7351AudioProcessor first, second;
    const juce::MemoryBlock freshState { stateOf (first) };

private:
    static constexpr int checkResetEvery = 4096;

    FuzzProcessors()
    {
        second.setStateInformation (freshState.getData(), (int) freshState.getSize());
        require (stateOf (second) == freshState, "a fresh state does not read back to itself");
    }

    /** Everything a state holds, put back to what a fresh instance has, through the parameter and
        program interface: a small part of the cost of reading a whole state. */
    static void makeFresh (VireldoTZ7351AudioProcessor& processor)
    {
        for (int program = VireldoTZ7351AudioProcessor::numPrograms; --program >= 0;)
        {
            processor.setCurrentProgram (program);

            for (int channel = ProgramRecord::numChannels; --channel >= 0;)
            {
                processor.setActiveChannel (channel);
                processor.setActivePresetPath (ProgramRecord::initialPresetPath);

                for (int i = 0; i < ParameterTable::count; ++i)
                    processor.setParameter (i, ParameterTable::defaultOf (i));
            }
        }
    }

    int inputs = 0;
};

/** Whatever was read, the current program and the one the input chooses sit on channel A or B, and
    every stored value of both channels of both is a number in 0..1. One program per input keeps
    each input cheap; over a run the fuzzer chooses all twelve. */
inline void requireInRange (VireldoTZ7351AudioProcessor& processor, int chosenProgram)
{
    const int current = processor.getCurrentProgram();
    require (current >= 0 && current < VireldoTZ7351AudioProcessor::numPrograms, "current program out of range");

    const auto requireProgramInRange = [&processor] (int program)
    {
        processor.setCurrentProgram (program);
        const int active = processor.getActiveChannel();
        require (active == 0 || active == 1, "active channel out of range");

        for (int channel = 0; channel < ProgramRecord::numChannels; ++channel)
        {
            processor.setActiveChannel (channel);
            for (int i = 0; i < ParameterTable::count; ++i)
            {
                const float value = processor.getParameter (i);
                require (value >= 0.0f && value <= 1.0f, "parameter value outside 0..1 or not a number");
            }
        }

        processor.setActiveChannel (active);
    };

    requireProgramInRange (chosenProgram);
    requireProgramInRange (current);
}

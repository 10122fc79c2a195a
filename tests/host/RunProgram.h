#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/** Runs one of the product's programs (the host program, the offline renderer) to its end; a failure to
    start it or an exit status other than 0 fails the test, with its output in the log. */
inline bool runProgram (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
    {
        ADD_FAILURE() << "cannot start " << command[0];
        return false;
    }

    const auto output = process.readAllProcessOutput();
    const auto exitCode = process.getExitCode();
    EXPECT_EQ (exitCode, 0u) << command.joinIntoString (" ") << "\n" << output;
    return exitCode == 0;
}

#pragma once

#include "RenderSettings.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The renderer's command line: `tz7351-render [options] INPUT... -o OUTPUT`. Parsing and checking
    live here, apart from main(), so every rule can be tried without running a render. */
namespace CommandLine
{
    /** Exit codes: 0 all rendered; 1 a file could not be read or written; 2 the command itself is wrong.
        A signal that stops the renders gives 128 + its number (Interruption.h). */
    enum ExitCode { success = 0, renderFailed = 1, badUsage = 2 };

    /** One input and the file it is rendered to. */
    struct Task
    {
        juce::File input, output;
    };

    struct Request
    {
        std::vector<Task> tasks;
        RenderSettings settings;
        int outputChannels = 0;   ///< 1 or 2; 0 keeps the input's channel count
        int bitDepth = 0;         ///< 0: the output format's default
        int jobs = 0;             ///< files rendered at once; 0: one per core
        bool force = false;       ///< replace existing outputs
        bool quiet = false;       ///< no progress display
    };

    struct Parsed
    {
        enum class Action { render, showHelp, showVersion, fail };

        Action action = Action::fail;
        Request request;
        juce::String error;       ///< for fail: what is wrong, one line
        int exitCode = badUsage;  ///< for fail
        juce::StringArray warnings;
    };

    /** Reads the arguments (without the program name). Relative paths are taken from workingDirectory.
        A preset given with --preset is read here and the other settings are applied over it,
        whatever their order. Checks everything that can be checked before rendering: options and
        values, the output's name, format and bit depth, inputs that do not exist, outputs that
        exist (without --force) or that two inputs would share. */
    Parsed parse (const juce::StringArray& args, const juce::File& workingDirectory);

    /** The --help text. */
    juce::String helpText();
}

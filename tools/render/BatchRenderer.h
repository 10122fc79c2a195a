#pragma once

#include "CommandLine.h"

#include <functional>

/** Renders the tasks of a request on several threads at once, one file per thread at a time.
    Each file is read, processed and written on its own; a file that fails does not stop the others.
    A caught signal (Interruption.h) stops them all: the files being rendered at their next piece,
    with nothing written, and the files not yet begun are left alone. */
namespace BatchRenderer
{
    struct Outcome
    {
        int rendered = 0;
        juce::StringArray errors;   ///< one message per file that failed
        int notBegun = 0;           ///< files left alone after a signal
    };

    /** Called on the calling thread about ten times a second while the files render:
        files finished, files in all, and the overall fraction done (0 .. 1). */
    using ProgressFn = std::function<void (int finished, int total, double fraction)>;

    /** Renders one task; an empty string on success, otherwise the message. */
    juce::String renderOne (const CommandLine::Task& task, const CommandLine::Request& request,
                            const std::function<void (double)>& progress = {});

    /** Renders every task of the request with up to `jobs` threads (0: one per core). */
    Outcome renderAll (const CommandLine::Request& request, int jobs, const ProgressFn& progress = {});

    /** The threads renderAll uses for this many files. */
    int threadsFor (int jobs, int numTasks) noexcept;
}

// tz7351-render: renders audio files through the Vireldo TZ7351 chorus offline, with the same
// processor the plug-in runs. See `tz7351-render --help`.

#include "BatchRenderer.h"
#include "CommandLine.h"
#include "Interruption.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

namespace
{
    /** One line on the terminal, redrawn in place: a bar, files done and the percentage. */
    void drawProgress (int finished, int total, double fraction)
    {
        constexpr int width = 30;
        const int filled = juce::jlimit (0, width, juce::roundToInt (fraction * width));

        std::cerr << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '-') << "] "
                  << finished << "/" << total << " files " << juce::roundToInt (fraction * 100.0) << " %" << std::flush;
    }
}

int main (int argc, char** argv)
{
    // First of all: from here on a signal stops the renders instead of ending the program mid-write.
    Interruption::catchSignals();

    // The models are action broadcasters, which want the framework's message machinery.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto parsed = CommandLine::parse (args, juce::File::getCurrentWorkingDirectory());

    switch (parsed.action)
    {
        case CommandLine::Parsed::Action::showHelp:
            std::cout << CommandLine::helpText();
            return CommandLine::success;

        case CommandLine::Parsed::Action::showVersion:
            std::cout << "tz7351-render " JucePlugin_VersionString "\n";
            return CommandLine::success;

        case CommandLine::Parsed::Action::fail:
            std::cerr << "tz7351-render: " << parsed.error << std::endl;
            return parsed.exitCode;

        case CommandLine::Parsed::Action::render:
            break;
    }

    for (const auto& warning : parsed.warnings)
        std::cerr << "tz7351-render: warning: " << warning << std::endl;

    const auto& request = parsed.request;
    const bool showProgress = ! request.quiet && isatty (STDERR_FILENO) == 1;
    const auto numTasks = (int) request.tasks.size();
    const int threads = BatchRenderer::threadsFor (request.jobs, numTasks);
    const auto startMs = juce::Time::getMillisecondCounterHiRes();

    const auto outcome = BatchRenderer::renderAll (request, request.jobs,
                                                   showProgress ? BatchRenderer::ProgressFn (drawProgress) : nullptr);

    if (showProgress)
    {
        const auto seconds = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
        std::cerr << "\r" << std::string (60, ' ') << "\r"
                  << outcome.rendered << " of " << numTasks << " files rendered in " << juce::String (seconds, 2) << " s ("
                  << threads << (threads == 1 ? " thread" : " threads") << ")" << std::endl;
    }

    for (const auto& error : outcome.errors)
        std::cerr << "tz7351-render: " << error << std::endl;

    if (const int signalNumber = Interruption::caughtSignal())
    {
        std::cerr << "tz7351-render: interrupted; " << outcome.rendered << " of " << numTasks << " files rendered" << std::endl;
        return Interruption::exitStatusFor (signalNumber);
    }

    return outcome.errors.isEmpty() ? CommandLine::success : CommandLine::renderFailed;
}

#include "BatchRenderer.h"

#include "AudioFiles.h"
#include "OfflineRenderer.h"

#include <atomic>
#include <memory>
#include <thread>

namespace BatchRenderer
{
juce::String renderOne (const CommandLine::Task& task, const CommandLine::Request& request,
                        const std::function<void (double)>& progress)
{
    AudioFiles::Audio audio;
    juce::String error;

    if (! AudioFiles::read (task.input, audio, error))
        return error;

    const int inputChannels = audio.samples.getNumChannels();
    const int outputChannels = request.outputChannels > 0 ? request.outputChannels : inputChannels;

    if (outputChannels < inputChannels)
        return "\"" + task.input.getFullPathName() + "\" is stereo; it cannot be rendered to one channel";

    // Checked again just before writing: the file may have appeared since the command was read.
    if (task.output.existsAsFile() && ! request.force)
        return "\"" + task.output.getFullPathName() + "\" exists; add --force to replace it";

    OfflineRenderer::process (request.settings, audio.samples, audio.sampleRate, outputChannels, progress);

    if (! AudioFiles::write (task.output, audio, request.bitDepth, error))
        return error;

    return {};
}

int threadsFor (int jobs, int numTasks) noexcept
{
    const int wanted = jobs > 0 ? jobs : juce::jmax (1, juce::SystemStats::getNumCpus());
    return juce::jlimit (1, juce::jmax (1, numTasks), wanted);
}

Outcome renderAll (const CommandLine::Request& request, int jobs, const ProgressFn& progress)
{
    const auto& tasks = request.tasks;
    const int total = (int) tasks.size();

    // Per-file fractions, written by the worker rendering the file and read by the progress display.
    auto fractions = std::make_unique<std::atomic<double>[]> ((size_t) total);
    for (int i = 0; i < total; ++i)
        fractions[(size_t) i].store (0.0);

    std::vector<juce::String> errors ((size_t) total);
    std::atomic<int> nextTask { 0 }, finished { 0 };
    juce::WaitableEvent fileFinished;

    const auto work = [&]
    {
        for (int i = nextTask++; i < total; i = nextTask++)
        {
            auto& fraction = fractions[(size_t) i];
            errors[(size_t) i] = renderOne (tasks[(size_t) i], request, [&fraction] (double done) { fraction.store (done); });
            fraction.store (1.0);
            ++finished;
            fileFinished.signal();
        }
    };

    std::vector<std::thread> workers;
    for (int t = 0; t < threadsFor (jobs, total); ++t)
        workers.emplace_back (work);

    const auto report = [&]
    {
        if (! progress)
            return;

        double sum = 0.0;
        for (int i = 0; i < total; ++i)
            sum += fractions[(size_t) i].load();

        progress (finished.load(), total, total > 0 ? sum / total : 1.0);
    };

    while (finished.load() < total)
    {
        report();
        fileFinished.wait (100);
    }

    for (auto& worker : workers)
        worker.join();

    report();

    Outcome outcome;
    for (const auto& error : errors)
    {
        if (error.isEmpty())
            ++outcome.rendered;
        else
            outcome.errors.add (error);
    }

    return outcome;
}
}

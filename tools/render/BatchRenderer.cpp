#include "BatchRenderer.h"

#include "AudioFiles.h"
#include "Interruption.h"
#include "OfflineRenderer.h"

#include <atomic>
#include <memory>
#include <thread>

namespace BatchRenderer
{
namespace
{
    juce::String quotedName (const juce::File& file)
    {
        return "\"" + file.getFullPathName() + "\"";
    }

    /** Reads, processes and writes one file a piece at a time, so its length costs disk, not memory. */
    juce::String render (const CommandLine::Task& task, const CommandLine::Request& request,
                         const std::function<void (double)>& progress)
    {
        juce::String error;
        const auto reader = AudioFiles::openForReading (task.input, error);
        if (reader == nullptr)
            return error;

        const int inputChannels = (int) reader->numChannels;
        const int outputChannels = request.outputChannels > 0 ? request.outputChannels : inputChannels;

        if (outputChannels < inputChannels)
            return quotedName (task.input) + " is stereo; it cannot be rendered to one channel";

        // Checked again just before writing: the file may have appeared since the command was read.
        if (task.output.existsAsFile() && ! request.force)
            return quotedName (task.output) + " exists; add --force to replace it";

        const auto length = juce::jmax ((juce::int64) 0, reader->lengthInSamples);

        const auto produce = [&] (juce::AudioFormatWriter& writer) -> juce::String
        {
            OfflineRenderer::Render render (request.settings, reader->sampleRate, inputChannels, outputChannels);
            juce::AudioBuffer<float> piece (outputChannels, OfflineRenderer::pieceSize);

            for (juce::int64 start = 0; start < length; start += OfflineRenderer::pieceSize)
            {
                if (Interruption::caughtSignal() != 0)
                    return "cannot render " + quotedName (task.input) + ": interrupted";

                const int n = (int) juce::jmin ((juce::int64) OfflineRenderer::pieceSize, length - start);
                piece.setSize (outputChannels, n, false, false, true);

                juce::AudioBuffer<float> input (piece.getArrayOfWritePointers(), inputChannels, n);
                if (! reader->read (&input, 0, n, start, true, true))
                    return "cannot read " + quotedName (task.input) + ": the audio data is damaged";

                render.process (piece);

                if (! writer.writeFromAudioSampleBuffer (piece, 0, n))
                    return "cannot write " + quotedName (task.output) + ": the file cannot be created or the disk is full";

                if (progress)
                    progress ((double) (start + n) / (double) length);
            }

            return {};
        };

        if (! AudioFiles::write (task.output, reader->sampleRate, outputChannels, request.bitDepth, produce, error))
            return error;

        return {};
    }
}

juce::String renderOne (const CommandLine::Task& task, const CommandLine::Request& request,
                        const std::function<void (double)>& progress)
{
    // One file's failure, even one the checks did not foresee, must not end the batch: the other
    // files go on, and the temporary file of this one is removed as the stack unwinds.
    try
    {
        return render (task, request, progress);
    }
    catch (const std::bad_alloc&)
    {
        return "cannot render " + quotedName (task.input) + ": not enough memory";
    }
    catch (const std::exception& e)
    {
        return "cannot render " + quotedName (task.input) + ": " + e.what();
    }
    catch (...)
    {
        return "cannot render " + quotedName (task.input) + ": an unexpected error";
    }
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
    std::atomic<int> nextTask { 0 }, finished { 0 }, notBegun { 0 };
    juce::WaitableEvent fileFinished;

    const auto work = [&]
    {
        for (int i = nextTask++; i < total; i = nextTask++)
        {
            auto& fraction = fractions[(size_t) i];

            if (Interruption::caughtSignal() != 0)
                ++notBegun;
            else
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
    outcome.notBegun = notBegun.load();
    for (const auto& error : errors)
        if (error.isNotEmpty())
            outcome.errors.add (error);

    outcome.rendered = total - outcome.notBegun - outcome.errors.size();

    return outcome;
}
}

#include "AudioFiles.h"
#include "BatchRenderer.h"
#include "OfflineRenderer.h"

#include "plugin/DetachableTimer.h"
#include "plugin/PatchTestSupport.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if JUCE_LINUX
 #include <poll.h>
 #include <pty.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParameterTable::Index;


    // Equal arguments are meant to give equal samples, so a test can call this twice instead of
    // keeping a copy. The last argument to testSignal is 0 for the first channel and 1.3 for the
    // second, which gives each channel a signal of its own.
    AudioFiles::Audio makeAudio (int channels, double sampleRate, double seconds)
    {
        AudioFiles::Audio audio;
        audio.sampleRate = sampleRate;
        // The cast drops a fraction of a sample. Tests that check a length repeat this product and
        // cast, so they round the same way: 1.5 s at 48000 Hz gives 72000 samples.
        const int length = (int) (seconds * sampleRate);
        audio.samples.setSize (channels, length);

        for (int c = 0; c < channels; ++c)
        {
            const auto signal = testSignal (length, sampleRate, 1.3 * c);
            audio.samples.copyFrom (c, 0, signal.data(), length);
        }

        return audio;
    }

    // ASSERT_TRUE returns only from this helper, so after a failed write the calling test still
    // goes on.
    void writeInput (const juce::File& file, const AudioFiles::Audio& audio, int bitDepth = 0)
    {
        juce::String error;
        ASSERT_TRUE (AudioFiles::write (file, audio, bitDepth, error)) << error;
    }

    /** The processor itself, set up and driven the way a host plays a file from its start. */
    std::vector<std::vector<float>> processDirectly (const RenderSettings& settings, const AudioFiles::Audio& audio,
                                                     int outputChannels, int blockSize)
    {
        TestProcessor processor;
        TempoPlayHead playHead;
        playHead.bpm = settings.bpm;
        processor.setPlayHead (&playHead);

        // The values and the tempo are in place before configure, so the first block already runs
        // with the final settings.
        for (int i = 0; i < ParameterTable::count; ++i)
            processor.write (i, settings.values[(size_t) i]);

        const int inputChannels = audio.samples.getNumChannels();
        processor.configure (inputChannels, outputChannels, audio.sampleRate, blockSize);

        std::vector<std::vector<float>> inputs;
        // Each channel is copied into a vector of its own, from its first sample up to one past
        // its last, because runBlocks takes vectors and not an audio buffer.
        for (int c = 0; c < inputChannels; ++c)
            inputs.emplace_back (audio.samples.getReadPointer (c), audio.samples.getReadPointer (c) + audio.samples.getNumSamples());

        auto outputs = runBlocks (processor, inputs, blockSize);
        // The play head is declared after the processor and so is destroyed before it. Taking it
        // out here keeps the processor from holding a pointer to a dead object while it is torn
        // down.
        processor.setPlayHead (nullptr);
        return outputs;
    }

    // A failed read is recorded but not fatal, so callers that index samples assert the channel
    // and sample counts first.
    AudioFiles::Audio readBack (const juce::File& file)
    {
        AudioFiles::Audio audio;
        juce::String error;
        EXPECT_TRUE (AudioFiles::read (file, audio, error)) << error;
        return audio;
    }

    // Applies the words in the order given, on top of the defaults of RenderSettings. The texts
    // are in user units, as on the command line; apply returns an empty string on success and the
    // reason otherwise.
    RenderSettings settingsFor (std::initializer_list<std::pair<const char*, const char*>> words)
    {
        RenderSettings settings;
        for (const auto& [name, text] : words)
            EXPECT_TRUE (UserUnits::apply (settings, name, text).isEmpty()) << name << " " << text;

        return settings;
    }
}

TEST (OfflineRenderer, RenderedFilesEqualTheProcessorsOwnOutput)
{
    ScratchFolder scratch;

    struct Row { const char* label; int inputChannels; int outputChannels; RenderSettings settings; };
    // Between them the rows cover all three types, each mapping of channels that can be rendered
    // (2 to 2, 1 to 2, 1 to 1), and a synced rate, where the result depends on the tempo from the
    // play head.
    const Row rows[] {
        { "Ensemble, stereo",                    2, 2, settingsFor ({ { "type", "1" }, { "depth", "4" }, { "rate-hz", "0.8" }, { "stereo", "on" } }) },
        { "Dimension, mono to stereo",           1, 2, settingsFor ({ { "type", "2" }, { "depth", "6" }, { "mix", "6" }, { "stereo", "on" } }) },
        { "Tribunal, mono, synced at 96 bpm",    1, 1, settingsFor ({ { "type", "3" }, { "sync", "1/8D" }, { "bpm", "96" }, { "level", "4" } }) },
    };

    for (const auto& row : rows)
    {
        const auto input = makeAudio (row.inputChannels, 48000.0, 1.5);
        const auto inputFile = scratch.folder.getChildFile ("in.wav");
        const auto outputFile = scratch.folder.getChildFile ("out.wav");
        writeInput (inputFile, input);

        CommandLine::Request request;
        request.settings = row.settings;
        request.outputChannels = row.outputChannels;
        // The rows share one output name, so from the second row on the file already exists and
        // would be refused without this.
        request.force = true;
        // The returned text is the error; an empty one means that the file was written.
        ASSERT_EQ (BatchRenderer::renderOne ({ inputFile, outputFile }, request), "") << row.label;

        const auto rendered = readBack (outputFile);
        ASSERT_EQ (rendered.samples.getNumChannels(), row.outputChannels) << row.label;
        ASSERT_EQ (rendered.samples.getNumSamples(), input.samples.getNumSamples()) << row.label;
        EXPECT_EQ (rendered.sampleRate, 48000.0) << row.label;

        // Another block size than the renderer's: the sound must not depend on it.
        const auto expected = processDirectly (row.settings, input, row.outputChannels, 441);

        for (int c = 0; c < row.outputChannels; ++c)
        {
            float largestDifference = 0.0f, largestChange = 0.0f;
            for (int k = 0; k < rendered.samples.getNumSamples(); ++k)
            {
                const float out = rendered.samples.getSample (c, k);
                largestDifference = std::max (largestDifference, std::abs (out - expected[(size_t) c][(size_t) k]));
                // A mono input feeds both output channels, so the second is compared with input
                // channel min (1, 0) = 0.
                largestChange = std::max (largestChange, std::abs (out - input.samples.getSample (juce::jmin (c, row.inputChannels - 1), k)));
            }

            // No tolerance at all: the reference is computed from the samples in memory while the
            // renderer reads them from a file, so writing and reading must keep every sample
            // exactly, for the input and for the output.
            EXPECT_EQ (largestDifference, 0.0f) << row.label << ", channel " << c;
            // Guards the check above, which would also hold if both sides passed the input through
            // untouched.
            EXPECT_GT (largestChange, 0.01f) << row.label << ", channel " << c << ": the chorus must be heard";
        }
    }
}

TEST (OfflineRenderer, EffectOffPassesTheInputUnchanged)
{
    auto audio = makeAudio (2, 44100.0, 0.5);
    // A copy, taken before rendering because process works in place on the buffer it is given.
    const auto dry = audio.samples;

    OfflineRenderer::process (settingsFor ({ { "type", "3" }, { "depth", "10" } }), audio.samples, 44100.0, 2);
    RenderSettings off = settingsFor ({ { "type", "3" }, { "depth", "10" } });
    // Despite the name, 0 is the value that switches the effect off, the same one that --off sets.
    off.values[P::onBypass] = 0.0f;

    // Built with the arguments used for the dry copy, so both start from the same samples.
    auto bypassed = makeAudio (2, 44100.0, 0.5);
    OfflineRenderer::process (off, bypassed.samples, 44100.0, 2);

    // ASSERT stops at the first sample that differs, instead of reporting thousands of them.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < dry.getNumSamples(); ++k)
            ASSERT_EQ (bypassed.samples.getSample (c, k), dry.getSample (c, k)) << c << " " << k;
}

TEST (OfflineRenderer, ABatchRendersEveryReadableFileInParallelAndReportsTheOthers)
{
    ScratchFolder scratch;
    const auto in = scratch.folder.getChildFile ("in");
    const auto out = scratch.folder.getChildFile ("out");

    struct Input { const char* name; int channels; double sampleRate; int bits; };
    // Mixes containers, channel counts, rates and bit depths in one batch, so settings of one job
    // that leak into another would show. The 32-bit input goes to FLAC, which holds at most 24
    // bits, so its output needs a smaller depth than its input.
    const Input inputs[] {
        { "guitar.wav", 1, 44100.0, 16 },
        { "pad.aiff",   2, 48000.0, 24 },
        { "keys.flac",  2, 96000.0, 24 },
        { "vocal.wav",  2, 44100.0, 32 },
    };

    CommandLine::Request request;
    request.settings = settingsFor ({ { "type", "2" }, { "stereo", "on" } });

    for (const auto& input : inputs)
    {
        const auto file = in.getChildFile (input.name);
        writeInput (file, makeAudio (input.channels, input.sampleRate, 0.6), input.bits);
        request.tasks.push_back ({ file, out.getChildFile (file.getFileNameWithoutExtension() + ".flac") });
    }

    // A file that only looks like audio.
    const auto broken = in.getChildFile ("broken.wav");
    ASSERT_TRUE (broken.replaceWithText ("RIFF, but not really"));
    request.tasks.push_back ({ broken, out.getChildFile ("broken.flac") });

    // Both start below any valid value, so a first report of 0 finished files passes. The callback
    // writes them without a lock, which relies on its calls not overlapping.
    int lastFinished = -1;
    double lastFraction = -1.0;
    const auto outcome = BatchRenderer::renderAll (request, 2, [&] (int finished, int total, double fraction)
    {
        // The total counts every task, the broken one included: 4 + 1 = 5.
        EXPECT_EQ (total, 5);
        // The count may repeat, as progress within a file is reported too, but it must not go back
        // even when jobs end out of order.
        EXPECT_GE (finished, lastFinished);
        lastFinished = finished;
        lastFraction = fraction;
    });

    // A failed task counts as finished but not as rendered: 5 finished, 4 rendered, 1 error. The
    // progress therefore still reaches 1.0.
    EXPECT_EQ (outcome.rendered, 4);
    ASSERT_EQ (outcome.errors.size(), 1);
    EXPECT_TRUE (outcome.errors[0].contains ("broken.wav\": not a WAV, AIFF or FLAC file")) << outcome.errors[0];
    EXPECT_EQ (lastFinished, 5);
    EXPECT_EQ (lastFraction, 1.0);

    for (const auto& input : inputs)
    {
        const auto rendered = readBack (out.getChildFile (juce::File (input.name).getFileNameWithoutExtension() + ".flac"));
        EXPECT_EQ (rendered.samples.getNumChannels(), input.channels) << input.name;
        EXPECT_EQ (rendered.sampleRate, input.sampleRate) << input.name;
        // The output is as long as the input: the effect's tail is not added at the end.
        EXPECT_EQ (rendered.samples.getNumSamples(), (int) (0.6 * input.sampleRate)) << input.name;
    }

    // Exactly the four results: nothing for the broken input, no temporary file left behind.
    const auto written = out.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    EXPECT_EQ (written.size(), 4);
    for (const auto& file : written)
        EXPECT_TRUE (file.hasFileExtension (".flac") && ! file.getFileName().startsWithChar ('.')) << file.getFileName();
}

TEST (OfflineRenderer, ARenderOnAWorkerThreadLeavesNoTimerBehind)
{
    // The renderer's processors die on its worker threads and no message loop runs after them:
    // a timer that waits there for its tick on the message thread is never freed, one per file.
    const int before = DetachableTimer::numAlive();

    std::thread ([]
    {
        auto audio = makeAudio (2, 44100.0, 0.2);
        OfflineRenderer::process (settingsFor ({ { "type", "2" } }), audio.samples, 44100.0, 2);
    }).join();

    EXPECT_EQ (DetachableTimer::numAlive(), before);
}

TEST (OfflineRenderer, AnOutputThatCannotBeWrittenFailsAndLeavesNothing)
{
    ScratchFolder scratch;
    const auto input = scratch.folder.getChildFile ("in.wav");
    writeInput (input, makeAudio (2, 44100.0, 0.2));

    CommandLine::Request request;

    // A plain file where the output's folder would have to be.
    const auto blocker = scratch.folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file"));
    const auto error = BatchRenderer::renderOne ({ input, blocker.getChildFile ("out.wav") }, request);
    EXPECT_TRUE (error.contains ("cannot write")) << error;

    // An existing output stays as it was without --force, even when it appeared after the command was read.
    const auto existing = scratch.folder.getChildFile ("existing.wav");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));
    EXPECT_TRUE (BatchRenderer::renderOne ({ input, existing }, request).contains ("exists; add --force"));
    EXPECT_EQ (existing.loadFileAsString(), "keep me");

    // A stereo file cannot be squeezed into one channel.
    request.outputChannels = 1;
    EXPECT_TRUE (BatchRenderer::renderOne ({ input, scratch.folder.getChildFile ("mono.wav") }, request).contains ("is stereo"));

    EXPECT_EQ (scratch.folder.findChildFiles (juce::File::findFiles, true, "*").size(), 3);   // in, blocker, existing
}

namespace
{
    /** A file's bytes, to be edited the way a damaged or a piped header would have them. */
    struct FileBytes
    {
        explicit FileBytes (const juce::File& f) : file (f) { EXPECT_TRUE (file.loadFileAsData (bytes)); }

        /** Where the first chunk with this four-letter name starts (its name); -1 if none. */
        int chunk (const char* name) const
        {
            const auto* data = static_cast<const char*> (bytes.getData());
            const auto* end = data + bytes.getSize();
            const auto* at = std::search (data, end, name, name + 4);
            return at == end ? -1 : (int) (at - data);
        }

        void putLittleEndian (int offset, juce::uint32 value) { put (offset, juce::ByteOrder::swapIfBigEndian (value)); }
        void putBigEndian (int offset, juce::uint32 value)    { put (offset, juce::ByteOrder::swapIfLittleEndian (value)); }

        void put (int offset, juce::uint32 value)
        {
            ASSERT_TRUE (offset >= 0 && (size_t) offset + 4 <= bytes.getSize());
            std::memcpy (static_cast<char*> (bytes.getData()) + offset, &value, 4);
        }

        void save() { EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize())); }

        juce::File file;
        juce::MemoryBlock bytes;
    };
}

TEST (OfflineRenderer, AHeaderThatClaimsMoreThanTheFileHoldsRendersOnlyWhatTheFileHolds)
{
    // A program writing WAV or AIFF to a pipe cannot go back to fill in the length: sox leaves
    // 0x7ffff000 bytes, ffmpeg 0xffffffff, hours at 48 kHz. Read at its word, the renderer wrote
    // gigabytes of silence. A normal file keeps its exact length, also with a chunk after its samples.
    ScratchFolder scratch;
    constexpr int frames = 4800;   // 0.1 s at 48 kHz
    constexpr int halfFrames = frames / 2;

    struct Row { const char* label; const char* name; int channels; int bits; std::function<void (FileBytes&)> edit; int expected; };
    const Row rows[] {
        { "WAV as sox writes it to a pipe", "sox.wav", 1, 16, [] (FileBytes& f)
          {
              f.putLittleEndian (4, 0x7ffff000u + 36u);
              f.putLittleEndian (f.chunk ("data") + 4, 0x7ffff000u);
          }, frames },
        { "WAV as ffmpeg writes it to a pipe", "ffmpeg.wav", 2, 32, [] (FileBytes& f)
          {
              f.putLittleEndian (4, 0xffffffffu);
              f.putLittleEndian (f.chunk ("data") + 4, 0xffffffffu);
          }, frames },
        { "AIFF as sox writes it to a pipe", "sox.aiff", 2, 24, [] (FileBytes& f)
          {
              f.putBigEndian (4, 0x7f000050u);
              f.putBigEndian (f.chunk ("COMM") + 10, 0x1fc00000u);   // frames, after the channel count
              f.putBigEndian (f.chunk ("SSND") + 4, 0x7f000000u);
          }, frames },
        { "WAV whose writer stopped after the header", "header-only.wav", 1, 16, [] (FileBytes& f)
          {
              f.putLittleEndian (f.chunk ("data") + 4, 0x7ffff000u);
              f.bytes.setSize ((size_t) f.chunk ("data") + 8);
          }, 0 },
        { "WAV cut short in a copy", "cut.wav", 2, 16, [] (FileBytes& f)
          {
              f.bytes.setSize ((size_t) f.chunk ("data") + 8 + halfFrames * 4);
          }, halfFrames },
        { "WAV as written", "normal.wav", 2, 24, [] (FileBytes&) {}, frames },
        { "WAV with a chunk after its samples", "tagged.wav", 1, 16, [] (FileBytes& f)
          {
              const char tag[] = "LIST\x0c\0\0\0INFOISFT\x00\0\0\0";
              f.bytes.append (tag, sizeof (tag) - 1);
              f.putLittleEndian (4, (juce::uint32) f.bytes.getSize() - 8);
          }, frames },
        { "AIFF as written", "normal.aiff", 1, 16, [] (FileBytes&) {}, frames },
    };

    CommandLine::Request request;
    request.force = true;

    for (const auto& row : rows)
    {
        const auto input = scratch.folder.getChildFile (row.name);
        writeInput (input, makeAudio (row.channels, 48000.0, (double) frames / 48000.0), row.bits);
        FileBytes bytes (input);
        row.edit (bytes);
        bytes.save();

        juce::String error;
        const auto reader = AudioFiles::openForReading (input, error);
        ASSERT_NE (reader, nullptr) << row.label << ": " << error;
        EXPECT_EQ (reader->lengthInSamples, row.expected) << row.label;
        if (reader->lengthInSamples != row.expected)
            continue;   // rendered, it would cost gigabytes

        EXPECT_EQ (readBack (input).samples.getNumSamples(), row.expected) << row.label;

        const auto output = scratch.folder.getChildFile ("out.wav");
        ASSERT_EQ (BatchRenderer::renderOne ({ input, output }, request), "") << row.label;
        EXPECT_EQ (readBack (output).samples.getNumSamples(), row.expected) << row.label;
    }
}

#ifdef VIRELDO_RENDER_BINARY
#ifndef VIRELDO_PROGRAM_LAUNCHER
 #define VIRELDO_PROGRAM_LAUNCHER ""
#endif

namespace
{
    /** The renderer program with its arguments; in a build for another processor, run through the
        emulator that runs these tests (it runs the programs they start as the build machine's own). */
    juce::StringArray renderCommand (const juce::StringArray& args)
    {
        // The launcher is split at white space because it may bring arguments of its own. The
        // program's path is added as one element, so a path with spaces stays whole.
        auto command = juce::StringArray::fromTokens (VIRELDO_PROGRAM_LAUNCHER, false);
        command.add (VIRELDO_RENDER_BINARY);
        command.addArray (args);
        return command;
    }
}

TEST (OfflineRenderer, TheProgramExitsWithItsStatusAndWritesOnlyErrorsWhenNotOnATerminal)
{
    ScratchFolder scratch;
    const auto input = scratch.folder.getChildFile ("in.wav");
    writeInput (input, makeAudio (1, 44100.0, 0.3));
    const auto output = scratch.folder.getChildFile ("out.wav");

    const auto run = [] (juce::StringArray args, juce::String& printed) -> int
    {
        juce::ChildProcess process;
        EXPECT_TRUE (process.start (renderCommand (args), juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
        printed = process.readAllProcessOutput().replace ("\r\n", "\n");   // Windows ends lines with CR LF
        process.waitForProcessToFinish (60000);
        return (int) process.getExitCode();
    };

    juce::String printed;
    EXPECT_EQ (run ({ "--depth", "12", input.getFullPathName(), "-o", output.getFullPathName() }, printed), 2);
    EXPECT_EQ (printed, "tz7351-render: depth \"12\" is outside 0 to 10\n");

    EXPECT_EQ (run ({ "--type", "2", "--channels", "2", input.getFullPathName(), "-o", output.getFullPathName() }, printed), 0);
    EXPECT_EQ (printed, "");
    EXPECT_EQ (readBack (output).samples.getNumChannels(), 2);

    EXPECT_EQ (run ({ input.getFullPathName(), "-o", output.getFullPathName() }, printed), 1);
    EXPECT_TRUE (printed.contains ("exists; add --force to replace it")) << printed;

    EXPECT_EQ (run ({ "--help" }, printed), 0);
    EXPECT_TRUE (printed.startsWith ("tz7351-render ")) << printed;
}
#endif

#ifdef VIRELDO_RENDER_BINARY
TEST (OfflineRenderer, AFileWithAnImpossibleSampleRateIsRefusedAndTheBatchGoesOn)
{
    // A header that claims 100 MHz would have the processor size its delay lines for that rate:
    // gigabytes per job. The file is refused by name, the good file renders, and no temporary
    // file is left in the output folder.
    ScratchFolder scratch;
    const auto good = scratch.folder.getChildFile ("good.wav");
    const auto bad = scratch.folder.getChildFile ("bad.wav");
    writeInput (good, makeAudio (2, 44100.0, 0.2), 16);
    writeInput (bad, makeAudio (2, 44100.0, 0.2), 16);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (bad.loadFileAsData (bytes));
    const auto fmt = juce::String::fromUTF8 ("fmt ");
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto at = std::search (data, data + bytes.getSize(), fmt.toRawUTF8(), fmt.toRawUTF8() + 4) - data;
    ASSERT_LT ((size_t) at + 16, bytes.getSize());   // the sample rate sits 12 bytes into the fmt chunk
    const auto hundredMegahertz = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 100000000);   // little-endian in the file
    std::memcpy (static_cast<char*> (bytes.getData()) + at + 12, &hundredMegahertz, 4);
    ASSERT_TRUE (bad.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto out = scratch.folder.getChildFile ("out");
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (renderCommand ({ bad.getFullPathName(), good.getFullPathName(), "-o", out.getFullPathName() }),
                                juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto printed = process.readAllProcessOutput();
    ASSERT_TRUE (process.waitForProcessToFinish (60000));

    EXPECT_EQ (process.getExitCode(), 1u) << printed;
    EXPECT_TRUE (printed.contains ("bad.wav\" has a sample rate of 100000000 Hz; files of 8000 to 768000 Hz can be rendered")) << printed;

    const auto written = out.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);
    ASSERT_EQ (written.size(), 1) << printed;
    EXPECT_EQ (written[0].getFileName(), "good.wav");
    EXPECT_EQ (readBack (written[0]).samples.getNumSamples(), (int) (0.2 * 44100.0));
}
#endif

#if defined (VIRELDO_RENDER_BINARY) && JUCE_LINUX
namespace
{
    /** The renderer started on a pseudo-terminal, as from a shell, so that it draws its progress. */
    class RenderOnTerminal
    {
    public:
        RenderOnTerminal (const juce::StringArray& args, const juce::File& home)
        {
            // All the child needs is made before the fork: between fork and exec it only calls exec.
            for (const auto& word : renderCommand (args))
                words.push_back (word.toStdString());
            for (auto& word : words)
                argv.push_back (word.data());
            argv.push_back (nullptr);

            for (char** variable = environ; *variable != nullptr; ++variable)
                if (std::strncmp (*variable, "HOME=", 5) != 0)
                    settings.emplace_back (*variable);
            settings.push_back ("HOME=" + home.getFullPathName().toStdString());
            for (auto& setting : settings)
                envp.push_back (setting.data());
            envp.push_back (nullptr);

            pid = forkpty (&terminal, nullptr, nullptr, nullptr);
            if (pid == 0)
            {
                execvpe (argv[0], argv.data(), envp.data());
                _exit (127);
            }
        }

        ~RenderOnTerminal()
        {
            if (pid > 0 && ! ended)
            {
                kill (pid, SIGKILL);
                waitpid (pid, nullptr, 0);
            }

            if (terminal >= 0)
                close (terminal);
        }

        bool started() const noexcept { return pid > 0; }
        void send (int signalNumber) const { kill (pid, signalNumber); }

        /** Reads what the program prints until it holds the text, or a generous time has passed. */
        bool readUntil (const std::string& text, int timeoutMs = 60000)
        {
            return read (text, timeoutMs) == Read::found;
        }

        /** Waits for the end: the exit status, 1000 + the signal's number when a signal ended it,
            -1 when it did not end within a generous time. */
        int finish (int timeoutMs = 60000)
        {
            if (read ({}, timeoutMs) != Read::terminalClosed)
                return -1;

            // It closed the terminal as it ended; the exit itself follows.
            int status = 0;
            if (waitpid (pid, &status, 0) != pid)
                return -1;

            ended = true;
            return WIFEXITED (status) ? WEXITSTATUS (status) : 1000 + WTERMSIG (status);
        }

        std::string printed;

    private:
        enum class Read { found, terminalClosed, timedOut };

        /** Reads what the program prints until it holds the text (none: until the program closes the terminal). */
        Read read (const std::string& text, int timeoutMs)
        {
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

            while (text.empty() || printed.find (text) == std::string::npos)
            {
                const auto left = deadline - juce::Time::getMillisecondCounterHiRes();
                if (left <= 0)
                    return Read::timedOut;

                pollfd ready { terminal, POLLIN, 0 };
                if (poll (&ready, 1, (int) left) <= 0)
                    continue;   // nothing yet, or a signal: look at the time again

                char buffer[4096];
                const auto n = ::read (terminal, buffer, sizeof (buffer));
                if (n <= 0)
                    return Read::terminalClosed;   // EIO once the program's side is closed

                printed.append (buffer, (size_t) n);
            }

            return Read::found;
        }

        std::vector<std::string> words, settings;
        std::vector<char*> argv, envp;
        pid_t pid = -1;
        int terminal = -1;
        bool ended = false;
    };

    /** A WAV of six hours at 48 kHz that takes no room on the disk: after a tenth of a second of
        sound, its samples are a hole in the file (silence), as many as a WAV can hold. */
    void writeHoursOfAudio (const juce::File& file)
    {
        writeInput (file, makeAudio (1, 48000.0, 0.1), 16);

        constexpr juce::uint32 dataBytes = 0x7ffff000u;
        FileBytes bytes (file);
        const int dataStart = bytes.chunk ("data") + 8;
        bytes.putLittleEndian (4, (juce::uint32) dataStart + dataBytes - 8);
        bytes.putLittleEndian (dataStart - 4, dataBytes);
        bytes.save();

        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.setPosition ((juce::int64) dataStart + dataBytes));
        ASSERT_TRUE (out.truncate().wasOk());
    }
}

TEST (OfflineRenderer, ASignalStopsTheRenderRemovesItsTemporaryFileAndSetsTheExitStatus)
{
    // Ended where it stood, the program would leave the hidden temporary file of its output,
    // as large as the output had grown. A shell expects 128 + the signal's number.
    ScratchFolder scratch;
    const auto input = scratch.folder.getChildFile ("hours.wav");
    writeHoursOfAudio (input);
    const auto home = scratch.folder.getChildFile ("home");
    ASSERT_TRUE (home.createDirectory());
    const auto out = scratch.folder.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    const auto target = out.getChildFile ("rendered.wav");

    struct Row { const char* name; int signalNumber; int exitStatus; };
    const Row rows[] {
        { "SIGINT (Ctrl-C)",             SIGINT,  130 },
        { "SIGTERM (kill)",              SIGTERM, 143 },
        { "SIGHUP (the terminal closed)", SIGHUP,  129 },
    };

    const auto filesIn = [&out] { return out.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no); };

    for (const auto& row : rows)
    {
        RenderOnTerminal render ({ input.getFullPathName(), "-o", target.getFullPathName(), "--bits", "16" }, home);
        ASSERT_TRUE (render.started()) << row.name;

        // Surely rendering: the progress bar is drawn and the temporary file is being written.
        ASSERT_TRUE (render.readUntil (" files ")) << row.name << ": " << render.printed;
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000;
        while (filesIn().isEmpty() && juce::Time::getMillisecondCounterHiRes() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        ASSERT_EQ (filesIn().size(), 1) << row.name;
        EXPECT_TRUE (filesIn()[0].getFileName().startsWith (".rendered")) << filesIn()[0].getFileName();

        render.send (row.signalNumber);
        EXPECT_EQ (render.finish(), row.exitStatus) << row.name << ": " << render.printed;
        EXPECT_NE (render.printed.find ("interrupted"), std::string::npos) << row.name << ": " << render.printed;

        EXPECT_FALSE (target.exists()) << row.name;
        for (const auto& left : filesIn())
            ADD_FAILURE() << row.name << ": left behind: " << left.getFileName() << ", " << left.getSize() << " bytes";

        for (const auto& left : filesIn())
            left.deleteFile();
    }
}
#endif

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

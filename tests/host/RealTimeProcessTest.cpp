// The built VST3 on the audio thread: a host's process calls, with automation and a model change, allocate
// nothing once the first blocks have run, in every channel layout.

#include "AllocationCounter.h"
#include "HostSession.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 512;
    constexpr int warmUpBlocks = 4;
    constexpr int numBlocks = 160;

    /** Automation on every block: a slow sweep of depth, rate and mix, as a host writes it. */
    void automate (juce::AudioPluginInstance& plugin, int block)
    {
        const auto phase = (float) block / (float) numBlocks;
        HostSession::findParameter (plugin, "depth")->setValue (0.2f + 0.6f * phase);
        HostSession::findParameter (plugin, "rate")->setValue (0.9f - 0.7f * phase);
        HostSession::findParameter (plugin, "mix")->setValue (block % 2 == 0 ? 0.4f : 0.6f);
    }
}

TEST (RealTimeProcess, Vst3ProcessCallsAllocateNothingAfterTheFirstBlocks)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own allocator";

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    for (auto [ins, outs] : { std::pair (2, 2), std::pair (1, 2), std::pair (1, 1) })
    {
        SCOPED_TRACE (juce::String (ins) + " in, " + juce::String (outs) + " out");

        HostSession::LoadOptions options;
        options.sampleRate = sampleRate;
        options.blockSize = blockSize;
        options.numInputs = ins;
        options.numOutputs = outs;
        juce::String error;
        auto plugin = HostSession::load (VIRELDO_VST3_BUNDLE, options, error);
        ASSERT_NE (plugin, nullptr) << error;

        plugin->prepareToPlay (sampleRate, blockSize);

        const auto clip = HostSession::makeDemoClip (sampleRate, (double) (numBlocks * blockSize) / sampleRate);
        juce::AudioBuffer<float> block (juce::jmax (ins, outs), blockSize);
        juce::MidiBuffer midi;
        std::vector<long> allocationsPerCall;
        allocationsPerCall.reserve (numBlocks);

        for (int index = 0; index < numBlocks; ++index)
        {
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                block.copyFrom (channel, 0, clip, juce::jmin (channel, clip.getNumChannels() - 1), index * blockSize, blockSize);

            automate (*plugin, index);

            if (index == numBlocks / 4)
            {
                // A model change completes through the plug-in's message thread; give it time to land so
                // the following blocks run the cross-fade.
                HostSession::findParameter (*plugin, "chorusType")->setValue (1.0f);
                std::this_thread::sleep_for (std::chrono::milliseconds (120));
            }

            long allocations = 0;
            {
                AllocationCounter::Scope counter;
                plugin->processBlock (block, midi);
                allocations = counter.count();
            }
            allocationsPerCall.push_back (allocations);
        }

        plugin->releaseResources();

        juce::StringArray allocatingCalls;
        for (int index = warmUpBlocks; index < numBlocks; ++index)
            if (allocationsPerCall[(size_t) index] != 0)
                allocatingCalls.add (juce::String (index) + ": " + juce::String (allocationsPerCall[(size_t) index]));

        EXPECT_TRUE (allocatingCalls.isEmpty()) << allocatingCalls.size() << " of " << numBlocks - warmUpBlocks
                                                << " process calls allocated (call: count) "
                                                << allocatingCalls.joinIntoString (", ").substring (0, 300);
    }
}

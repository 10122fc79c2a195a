#include "HostSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A host may delete an instance from any thread of its own while the plug-in's message thread is
// telling it the step held for a value written between two steps. Here instances of the built
// bundles are deleted at random moments around those announcements, again and again. Built with
// -DVIRELDO_SANITIZER=address or thread, this shows that no announcement runs on a deleted instance;
// in an ordinary build it shows that deleting never crashes or hangs.

namespace
{
    struct Format { const char* name; const char* location; };
    const Format formats[] { { "VST3", VIRELDO_VST3_BUNDLE }, { "LV2", VIRELDO_LV2_BUNDLE } };

    [[maybe_unused]] void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

    /** Values between the steps of the stepped parameters: each is held on a step and announced. */
    const std::pair<const char*, float> betweenSteps[] { { "onBypass", 0.25f }, { "stereo", 0.6f },
                                                         { "sync", 0.01f }, { "chorusType", 0.3f },
                                                         { "rateSync", 0.52f } };

    class InstanceLifetime : public ::testing::TestWithParam<Format>
    {
    protected:
        static void SetUpTestSuite()    { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
        static void TearDownTestSuite() { initialiser.reset(); }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };
}

TEST_P (InstanceLifetime, InstancesDeletedWhileHeldStepsAreAnnounced)
{
    constexpr int rounds = 24;
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;
    juce::Random random (7351);

    for (int round = 0; round < rounds; ++round)
    {
        juce::String error;
        HostSession::LoadOptions options;
        options.sampleRate = sampleRate;
        options.blockSize = blockSize;
        auto plugin = HostSession::load (GetParam().location, options, error);
        ASSERT_NE (plugin, nullptr) << error;

        std::vector<juce::AudioProcessorParameter*> parameters;
        for (const auto& [name, value] : betweenSteps)
            parameters.push_back (HostSession::findParameter (*plugin, name));
        ASSERT_EQ (std::count (parameters.begin(), parameters.end(), nullptr), 0);

        plugin->prepareToPlay (sampleRate, blockSize);

        // The host's audio thread writes values between steps and processes blocks (an LV2 takes its
        // values with the next block); the plug-in's own message thread announces the held steps.
        std::atomic<bool> stop { false };
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            for (int block = 0; ! stop.load(); ++block)
            {
                const auto which = (size_t) block % std::size (betweenSteps);
                parameters[which]->setValue (betweenSteps[which].second + 0.001f * (float) (block % 7));
                buffer.clear();
                plugin->processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

        // About the plug-in's announcement interval, so deletions fall before, during and after one.
        std::this_thread::sleep_for (std::chrono::milliseconds (random.nextInt ({ 5, 60 })));
        stop = true;
        audio.join();

        plugin->releaseResources();
        plugin.reset();   // from this thread, not the plug-in's message thread
    }
}

INSTANTIATE_TEST_SUITE_P (BuiltBundles, InstanceLifetime, ::testing::ValuesIn (formats),
                          [] (const auto& info) { return std::string (info.param.name); });

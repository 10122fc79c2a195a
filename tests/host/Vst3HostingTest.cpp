// The built VST3 through JUCE's VST3 hosting at the sample rates and block sizes DAWs use, in every
// channel layout: automation, program changes and model switches while audio runs must neither
// allocate on the audio thread nor produce anything but finite samples, and a restored instance
// must sound exactly like the one that was saved, whatever the host's block size.

#include "HostSession.h"
#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    struct Layout
    {
        int ins, outs;
        const char* name;
    };

    constexpr Layout layouts[] { { 2, 2, "stereo" }, { 1, 2, "mono to stereo" }, { 1, 1, "mono" } };
    constexpr double sampleRates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
    constexpr int blockSizes[] { 1, 64, 511, 4096, 20000 };

    /** The block size the sound at other block sizes is compared against. */
    constexpr int referenceBlockSize = 512;

    /** A setting far from the defaults: another program, the Tribunal model, stereo spread. */
    constexpr int configuredProgram = 4;
    const std::map<juce::String, float> configuredValues {
        { "chorusType", 1.0f }, { "rate", 0.35f }, { "depth", 0.65f }, { "mix", 0.6f },
        { "level", 0.45f }, { "stereo", 1.0f }, { "sync", 0.0f }, { "onBypass", 1.0f } };

    const char* const automatedParameters[] { "onBypass", "chorusType", "rate", "rateSync", "depth",
                                              "mix", "level", "stereo", "sync" };

    /** Long enough for a few of the largest blocks and for the models' ramps to run out. */
    int renderLength (double sampleRate) { return (int) (0.4 * sampleRate) + 2 * blockSizes[std::size (blockSizes) - 1]; }

    std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate, int blockSize, const Layout& layout)
    {
        HostSession::LoadOptions options;
        options.sampleRate = sampleRate;
        options.blockSize = blockSize;
        options.numInputs = layout.ins;
        options.numOutputs = layout.outs;
        juce::String error;
        auto plugin = HostSession::load (VIRELDO_VST3_BUNDLE, options, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    /** Hands the parameter values to the processor the way a host does, with the next block. */
    void deliverParameters (juce::AudioPluginInstance& plugin, double sampleRate)
    {
        plugin.prepareToPlay (sampleRate, referenceBlockSize);
        juce::AudioBuffer<float> silence (2, referenceBlockSize);
        silence.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (silence, midi);
        plugin.releaseResources();
    }

    /** The saved state of an instance set to the configured program and values. */
    juce::MemoryBlock configuredState (double sampleRate)
    {
        auto plugin = loadVst3 (sampleRate, referenceBlockSize, layouts[0]);
        if (plugin == nullptr)
            return {};

        plugin->setCurrentProgram (configuredProgram);
        deliverParameters (*plugin, sampleRate);
        EXPECT_TRUE (HostSession::setParameters (*plugin, configuredValues).isEmpty());
        deliverParameters (*plugin, sampleRate);

        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        return state;
    }

    /** What an instance restored from the configured state plays, at the reference block size:
        made once per sample rate and layout. */
    const juce::AudioBuffer<float>& referenceOutput (double sampleRate, const Layout& layout, const juce::MemoryBlock& state,
                                                     const juce::AudioBuffer<float>& input)
    {
        static std::map<std::pair<double, int>, juce::AudioBuffer<float>> cache;
        const auto key = std::pair (sampleRate, layout.ins * 10 + layout.outs);

        if (cache.count (key) == 0)
        {
            auto plugin = loadVst3 (sampleRate, referenceBlockSize, layout);
            plugin->setStateInformation (state.getData(), (int) state.getSize());
            cache[key] = HostSession::render (*plugin, input, sampleRate, referenceBlockSize);
        }

        return cache[key];
    }

    struct RunFindings
    {
        int calls = 0;
        int callsThatAllocated = 0;
        juce::String firstAllocations;   // what the first call that allocated did
        int nonFiniteSamples = 0;
        float largestMagnitude = 0.0f;
        int wrapperAllocationsPerCall = 0;
    };

    void noteAllocations (RunFindings& findings, const AllocationCounter::Scope& counter, int allowed)
    {
        ++findings.calls;
        if (counter.count() != allowed && findings.callsThatAllocated++ == 0)
            findings.firstAllocations << (int) counter.count() << " allocations in call " << findings.calls;
    }

    /** JUCE 7.0.5's VST3 wrapper allocates on each process call, before it calls the processor
        (it copies a channel-mapping object). Those allocations are measured here with the
        processor idle (switched off and faded out, when it returns at once), and every later call
        must allocate exactly as much: anything more is the processor's. With a wrapper that does
        not allocate, the measure is 0 and the check covers the whole host call. */
    int measureWrapperAllocations (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& block, double sampleRate)
    {
        juce::MidiBuffer midi;
        HostSession::findParameter (plugin, "onBypass")->setValue (0.0f);

        const int fadeSamples = (int) sampleRate / 4;   // longer than the longest on/off ramp
        for (int done = 0; done < fadeSamples; done += block.getNumSamples())
            plugin.processBlock (block, midi);

        int perCall = -1;
        for (int call = 0; call < 4; ++call)
        {
            block.clear();
            AllocationCounter::Scope counter;
            plugin.processBlock (block, midi);
            EXPECT_TRUE (perCall < 0 || perCall == (int) counter.count()) << "the idle calls allocate unevenly";
            perCall = (int) counter.count();
            EXPECT_LE (perCall, 1) << "the framework allocates more than JUCE 7.0.5's wrapper is known to";
        }

        HostSession::findParameter (plugin, "onBypass")->setValue (1.0f);
        return perCall;
    }

    /** Runs the input through the plug-in block by block while the host automates every parameter
        (a change every few milliseconds of audio), changes programs and lets a model switch through. */
    RunFindings runWithAutomation (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                   double sampleRate, int blockSize)
    {
        RunFindings findings;
        const int numChannels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        const int length = input.getNumSamples();
        const int eventSpacing = (int) (0.004 * sampleRate);
        const int messageLoopAt = length / 3;

        plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> block (numChannels, blockSize);
        block.clear();
        findings.wrapperAllocationsPerCall = measureWrapperAllocations (plugin, block, sampleRate);

        juce::Random random (7351);
        juce::MidiBuffer midi;
        int nextEvent = 0, eventCount = 0;
        bool messageLoopDone = false;

        for (int start = 0; start < length; start += blockSize)
        {
            const int n = juce::jmin (blockSize, length - start);

            for (; nextEvent <= start; nextEvent += eventSpacing, ++eventCount)
            {
                if (eventCount % 16 == 15)
                    plugin.setCurrentProgram (random.nextInt (plugin.getNumPrograms()));
                else
                    HostSession::findParameter (plugin, automatedParameters[(size_t) eventCount % std::size (automatedParameters)])
                        ->setValue (random.nextFloat());
            }

            // A model switch is carried out on the message thread 50 ms after the last type change;
            // one pause of the audio lets the message loop run it, and the next blocks cross-fade.
            if (! messageLoopDone && start >= messageLoopAt)
            {
                HostSession::findParameter (plugin, "chorusType")->setValue (random.nextFloat());
                plugin.processBlock (block, midi);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (80);
                messageLoopDone = true;
            }

            block.setSize (numChannels, n, false, false, true);
            block.clear();
            for (int channel = 0; channel < plugin.getTotalNumInputChannels(); ++channel)
                block.copyFrom (channel, 0, input, juce::jmin (channel, input.getNumChannels() - 1), start, n);

            {
                AllocationCounter::Scope counter;
                plugin.processBlock (block, midi);
                noteAllocations (findings, counter, findings.wrapperAllocationsPerCall);
            }

            for (int channel = 0; channel < plugin.getTotalNumOutputChannels(); ++channel)
                for (int i = 0; i < n; ++i)
                {
                    const auto sample = block.getSample (channel, i);
                    if (! std::isfinite (sample))
                        ++findings.nonFiniteSamples;
                    else
                        findings.largestMagnitude = std::max (findings.largestMagnitude, std::abs (sample));
                }
        }

        plugin.releaseResources();
        return findings;
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float largest = a.getNumChannels() == b.getNumChannels() && a.getNumSamples() == b.getNumSamples() ? 0.0f : 1.0e9f;
        for (int channel = 0; channel < juce::jmin (a.getNumChannels(), b.getNumChannels()); ++channel)
            for (int i = 0; i < juce::jmin (a.getNumSamples(), b.getNumSamples()); ++i)
                largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
        return largest;
    }

    float largestDifferenceOnFirstChannel (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        const juce::AudioBuffer<float> firstOfA (const_cast<float**> (a.getArrayOfReadPointers()), 1, a.getNumSamples());
        const juce::AudioBuffer<float> firstOfB (const_cast<float**> (b.getArrayOfReadPointers()), 1, b.getNumSamples());
        return largestDifference (firstOfA, firstOfB);
    }

    struct HostSetting
    {
        double sampleRate;
        int blockSize;
    };

    void PrintTo (const HostSetting& setting, std::ostream* os) { *os << setting.sampleRate << " Hz, block " << setting.blockSize; }

    class Vst3Hosting : public testing::TestWithParam<HostSetting>
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
    };

    std::vector<HostSetting> everyHostSetting()
    {
        std::vector<HostSetting> settings;
        for (auto rate : sampleRates)
            for (auto blockSize : blockSizes)
                settings.push_back ({ rate, blockSize });
        return settings;
    }
}

TEST_P (Vst3Hosting, AutomationAndProgramChangesStayFiniteAndAllocateNothing)
{
    const auto [sampleRate, blockSize] = GetParam();
    const auto input = HostSession::makeDemoClip (sampleRate, renderLength (sampleRate) / sampleRate);

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        auto plugin = loadVst3 (sampleRate, blockSize, layout);
        ASSERT_NE (plugin, nullptr);

        const auto findings = runWithAutomation (*plugin, input, sampleRate, blockSize);
        RecordProperty (std::string ("frameworkAllocationsPerCall ") + layout.name, findings.wrapperAllocationsPerCall);

        EXPECT_EQ (findings.nonFiniteSamples, 0);
        EXPECT_LT (findings.largestMagnitude, 8.0f);
        EXPECT_GT (findings.largestMagnitude, 0.01f);
        if (AllocationCounter::isAvailable())
        {
            EXPECT_EQ (findings.callsThatAllocated, 0)
                << findings.callsThatAllocated << " of " << findings.calls << " process calls allocated beyond the framework's "
                << findings.wrapperAllocationsPerCall << " per call; the first: " << findings.firstAllocations;
        }
    }
}

TEST_P (Vst3Hosting, ARestoredInstanceSoundsTheSameAtEveryBlockSize)
{
    const auto [sampleRate, blockSize] = GetParam();
    const auto input = HostSession::makeDemoClip (sampleRate, renderLength (sampleRate) / sampleRate);
    const auto state = configuredState (sampleRate);
    ASSERT_GT (state.getSize(), 0u);

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        const auto& reference = referenceOutput (sampleRate, layout, state, input);

        auto plugin = loadVst3 (sampleRate, blockSize, layout);
        ASSERT_NE (plugin, nullptr);
        plugin->setStateInformation (state.getData(), (int) state.getSize());

        EXPECT_EQ (plugin->getCurrentProgram(), configuredProgram);
        for (const auto& [name, value] : configuredValues)
            EXPECT_FLOAT_EQ (HostSession::findParameter (*plugin, name)->getValue(), value) << name;

        const auto output = HostSession::render (*plugin, input, sampleRate, blockSize);
        EXPECT_EQ (largestDifference (output, reference), 0.0f);
        EXPECT_GT (largestDifferenceOnFirstChannel (output, input), 0.01f);   // the chorus is heard
    }
}

namespace
{
    std::string nameOf (const testing::TestParamInfo<HostSetting>& setting)
    {
        return "Rate" + std::to_string ((int) setting.param.sampleRate) + "_Block" + std::to_string (setting.param.blockSize);
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, Vst3Hosting, testing::ValuesIn (everyHostSetting()), nameOf);

// The built LV2 through the bare LV2 interface, the way DAWs drive it: reset by deactivate and activate,
// the values a host is told, and ports a host leaves unconnected.

#include "HostSession.h"
#include "RawLv2Instance.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 256;

    struct NamedValue { const char* id; float value; };
    using Values = std::array<NamedValue, 9>;

    // What a fresh instance holds, and a setting that differs in every parameter (in steps the host state
    // stores exactly).
    const Values defaults { { { "onBypass", 1.0f }, { "chorusType", 0.0f }, { "rate", 0.2f },
                              { "rateSync", 0.16666667f }, { "depth", 0.2f }, { "mix", 0.5f },
                              { "level", 0.5f }, { "stereo", 0.0f }, { "sync", 0.0f } } };
    const Values setting { { { "onBypass", 1.0f }, { "chorusType", 1.0f }, { "rate", 0.35f },
                             { "rateSync", 4.0f / 18.0f }, { "depth", 0.65f }, { "mix", 0.3f },
                             { "level", 0.45f }, { "stereo", 1.0f }, { "sync", 1.0f } } };

    juce::AudioBuffer<float> silence (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        return buffer;
    }

    std::unique_ptr<RawLv2Instance> makeInstance()
    {
        auto instance = std::make_unique<RawLv2Instance> (juce::File (VIRELDO_LV2_BUNDLE), VIRELDO_LV2_URI, sampleRate, blockSize);
        EXPECT_TRUE (instance->isValid()) << instance->error();
        return instance->isValid() ? std::move (instance) : nullptr;
    }

    /** Runs `input` through the instance block by block and returns the two outputs. */
    juce::AudioBuffer<float> render (RawLv2Instance& instance, const juce::AudioBuffer<float>& input)
    {
        juce::AudioBuffer<float> output (2, input.getNumSamples());
        for (int start = 0; start < input.getNumSamples(); start += blockSize)
        {
            const int n = juce::jmin (blockSize, input.getNumSamples() - start);
            instance.run (input, start, n);
            for (int channel = 0; channel < 2; ++channel)
                output.copyFrom (channel, start, instance.output (channel), n);
        }
        return output;
    }

    /** The whole state of an instance that was given `values` by its host. */
    RawLv2Instance::State stateWith (const Values& values)
    {
        auto donor = makeInstance();
        if (donor == nullptr)
            return {};

        donor->connectAll();
        donor->activate();
        for (const auto& [id, value] : values)
            donor->sendSet (id, value);
        donor->run (silence (blockSize), 0, blockSize);
        return donor->saveState();
    }

    void expectAnnounced (const RawLv2Instance& instance, const Values& values)
    {
        const auto& announced = instance.announced();
        EXPECT_EQ (announced.size(), values.size());
        for (const auto& [id, value] : values)
        {
            const auto found = announced.find (id);
            ASSERT_TRUE (found != announced.end()) << id << " not announced";
            EXPECT_NEAR (found->second, value, 1.0e-6f) << id;
        }
    }
}

TEST (Lv2Wrapper, AfterDeactivateAndActivateItSoundsLikeANewInstance)
{
    // The same stored setting in both, the second instance with a second of audio behind it (LFO phase,
    // delay lines and filters all moved on) before the host's reset.
    const auto state = stateWith (setting);
    ASSERT_FALSE (state.empty());
    const auto clip = HostSession::makeDemoClip (sampleRate, 1.0);

    auto fresh = makeInstance();
    ASSERT_NE (fresh, nullptr);
    fresh->restoreState (state);
    fresh->connectAll();
    fresh->activate();
    const auto freshOutput = render (*fresh, clip);

    auto used = makeInstance();
    ASSERT_NE (used, nullptr);
    used->restoreState (state);
    used->connectAll();
    used->activate();
    const auto before = render (*used, HostSession::makeDemoClip (sampleRate, 1.3));
    ASSERT_GT (before.getMagnitude (0, before.getNumSamples()), 0.05f);
    used->deactivate();
    used->activate();
    const auto resetOutput = render (*used, clip);

    for (int channel = 0; channel < 2; ++channel)
    {
        float largest = 0.0f, largestWet = 0.0f;
        for (int i = 0; i < clip.getNumSamples(); ++i)
        {
            largest = std::max (largest, std::abs (resetOutput.getSample (channel, i) - freshOutput.getSample (channel, i)));
            largestWet = std::max (largestWet, std::abs (freshOutput.getSample (channel, i) - clip.getSample (channel, i)));
        }
        EXPECT_EQ (largest, 0.0f) << "channel " << channel;
        EXPECT_GT (largestWet, 0.01f) << "channel " << channel;   // the chorus is heard
    }
}

TEST (Lv2Wrapper, HostIsToldTheValuesAfterInstantiationAChangeAndARestore)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    instance->connectAll();
    instance->activate();
    const auto quiet = silence (blockSize);

    {
        SCOPED_TRACE ("after instantiation");
        instance->run (quiet, 0, blockSize);
        expectAnnounced (*instance, defaults);
    }
    {
        SCOPED_TRACE ("a host's patch:Get after it changed a value");
        instance->sendSet ("depth", 0.7f);
        instance->sendGet();
        instance->run (quiet, 0, blockSize);
        auto expected = defaults;
        expected[4].value = 0.7f;
        expectAnnounced (*instance, expected);
    }
    {
        SCOPED_TRACE ("a patch:Get for one parameter");
        instance->sendGet ("rate");
        instance->run (quiet, 0, blockSize);
        ASSERT_EQ (instance->announced().size(), 1u);
        EXPECT_NEAR (instance->announced().at ("rate"), 0.2f, 1.0e-6f);
    }
    {
        SCOPED_TRACE ("after a state restore");
        instance->restoreState (stateWith (setting));
        instance->run (quiet, 0, blockSize);
        expectAnnounced (*instance, setting);
    }
}

TEST (Lv2Wrapper, RunsWithPortsLeftUnconnected)
{
    using Port = RawLv2Instance::Port;
    struct Case { const char* name; std::vector<Port> unconnected; };
    const Case cases[] {
        { "audio inputs", { Port::audioIn1, Port::audioIn2 } },
        { "audio outputs", { Port::audioOut1, Port::audioOut2 } },
        { "all audio", { Port::audioIn1, Port::audioIn2, Port::audioOut1, Port::audioOut2 } },
        { "control output", { Port::controlOut } },
        { "every port", { Port::audioIn1, Port::audioIn2, Port::audioOut1, Port::audioOut2, Port::controlIn, Port::controlOut } },
    };
    const auto clip = HostSession::makeDemoClip (sampleRate, 0.3);

    for (const auto& unconnectedCase : cases)
    {
        SCOPED_TRACE (unconnectedCase.name);
        auto instance = makeInstance();
        ASSERT_NE (instance, nullptr);
        instance->connectAll();
        for (auto port : unconnectedCase.unconnected)
            instance->connect (port, false);
        instance->activate();

        // Values that change and a request for all of them: the wrapper has messages to write.
        instance->sendSet ("depth", 0.8f);
        instance->sendGet();
        const auto output = render (*instance, clip);

        const auto outputsConnected = std::find (unconnectedCase.unconnected.begin(), unconnectedCase.unconnected.end(),
                                                 Port::audioOut1) == unconnectedCase.unconnected.end();
        if (! outputsConnected)
            continue;

        int badSamples = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (! (std::abs (output.getSample (channel, i)) < 4.0f))
                    ++badSamples;
        EXPECT_EQ (badSamples, 0);
    }
}

// The built plug-in, loaded from its bundles by JUCE's own hosting classes, the way a DAW loads it.

#include "HostSession.h"

#include <gtest/gtest.h>

namespace
{
    struct Format
    {
        const char* name;
        const char* location;
        juce::StringArray channelConfigurations;
    };

    const Format vst3 { "VST3", VIRELDO_VST3_BUNDLE, { "(2, 2)", "(1, 2)", "(1, 1)" } };
    const Format lv2 { "LV2", VIRELDO_LV2_BUNDLE, { "(2, 2)" } };   // JUCE's LV2 wrapper exports the main layout only

    void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

    const char* const parameterNames[] { "onBypass", "chorusType", "rate", "rateSync", "depth",
                                         "mix", "level", "stereo", "sync" };

    std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const Format& format, int ins = 2, int outs = 2, double rate = 44100.0)
    {
        HostSession::LoadOptions options;
        options.numInputs = ins;
        options.numOutputs = outs;
        options.sampleRate = rate;
        juce::String error;
        auto plugin = HostSession::load (format.location, options, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        float largest = 0.0f;
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (channel, i) - b.getSample (channel, i)));
        return largest;
    }

    class RealHost : public testing::TestWithParam<Format>
    {
    protected:
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
    };
}

TEST_P (RealHost, SeesTheProductItsParametersAndPrograms)
{
    const auto& format = GetParam();
    auto plugin = loadPlugin (format);
    ASSERT_NE (plugin, nullptr);

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, VIRELDO_PRODUCT_NAME);
    EXPECT_EQ (description.manufacturerName, "Orvane");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_EQ (plugin->getLatencySamples(), 0);

    for (const auto* name : parameterNames)
        EXPECT_NE (HostSession::findParameter (*plugin, name), nullptr) << name;

    // A VST3 lists the twelve programs; JUCE's LV2 hosting lists the bundle's presets, the factory presets.
    if (juce::String (format.name) == "LV2")
    {
        EXPECT_EQ (plugin->getNumPrograms(), 13);
        juce::StringArray names;
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            names.add (plugin->getProgramName (i));
        EXPECT_TRUE (names.contains ("Slow Synced Swirl")) << names.joinIntoString (", ").toStdString();
        EXPECT_FALSE (names.contains ("Init"));
    }
    else
    {
        EXPECT_EQ (plugin->getNumPrograms(), 12);
        EXPECT_EQ (plugin->getProgramName (5), "Init");
    }

    juce::StringArray supported;
    for (auto [ins, outs] : HostSession::supportedChannelConfigurations (*plugin))
        supported.add ("(" + juce::String (ins) + ", " + juce::String (outs) + ")");
    EXPECT_EQ (supported, format.channelConfigurations);
}

TEST_P (RealHost, ProcessesAudioInStereoAndMono)
{
    const auto& format = GetParam();
    const std::pair<int, int> layouts[] { { 2, 2 }, { 1, 2 }, { 1, 1 } };

    for (auto [ins, outs] : layouts)
    {
        if (! format.channelConfigurations.contains ("(" + juce::String (ins) + ", " + juce::String (outs) + ")"))
            continue;

        SCOPED_TRACE (juce::String (ins) + "x" + juce::String (outs));
        auto plugin = loadPlugin (format, ins, outs);
        ASSERT_NE (plugin, nullptr);

        const auto input = HostSession::makeDemoClip (44100.0, 1.5);
        const auto output = HostSession::render (*plugin, input, 44100.0, 512);
        ASSERT_EQ (output.getNumChannels(), outs);

        for (int channel = 0; channel < outs; ++channel)
        {
            const auto range = output.findMinMax (channel, 0, output.getNumSamples());
            EXPECT_GT (range.getLength(), 0.05f);
            EXPECT_LT (range.getLength(), 4.0f);
            EXPECT_GT (largestDifference (output, input, juce::jmin (channel, ins - 1)), 0.01f);   // the chorus is heard
        }
    }
}

TEST_P (RealHost, ShowsParameterTextsLikeTheProduct)
{
    const auto& format = GetParam();
    if (juce::String (format.name) == "LV2")
        GTEST_SKIP() << "JUCE's LV2 host shows raw port values, not the plug-in's texts";

    auto plugin = loadPlugin (format);
    ASSERT_NE (plugin, nullptr);

    struct Row { const char* name; const char* text; };
    for (const auto& row : { Row { "onBypass", "On" }, Row { "chorusType", "Type 1" }, Row { "rate", "2.00" },
                             Row { "rateSync", "1.67" }, Row { "mix", "5.00" }, Row { "stereo", "Off" } })
        EXPECT_EQ (HostSession::findParameter (*plugin, row.name)->getCurrentValueAsText(), row.text) << row.name;
}

INSTANTIATE_TEST_SUITE_P (Formats, RealHost, testing::Values (vst3, lv2),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (RealHostFormats, EveryFormatSoundsTheSameForTheSameSettings)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The VST3 wrapper hands values to the processor at once, JUCE's LV2 wrapper with the first
    // block, after it has prepared: there the settings glide in. A quarter second of silence lets
    // every glide end exactly on its target before the clip starts; the LFO rate stays at its
    // default so its phase runs the same in both. (A model change completes on the message thread,
    // which an offline render does not run; the VST2 test compares the formats at the defaults.)
    constexpr double rate = 44100.0;
    constexpr int preRoll = 11025;
    const auto clip = HostSession::makeDemoClip (rate, 1.0);
    juce::AudioBuffer<float> input (2, preRoll + clip.getNumSamples());
    input.clear();
    for (int channel = 0; channel < 2; ++channel)
        input.copyFrom (channel, preRoll, clip, channel, 0, clip.getNumSamples());

    const std::map<juce::String, float> settingsList[] {
        { { "depth", 0.6f }, { "stereo", 1.0f } },
        { { "mix", 0.7f }, { "level", 0.4f }, { "depth", 0.1f } },
    };

    for (const auto& settings : settingsList)
    {
        juce::AudioBuffer<float> outputs[2];
        int index = 0;
        for (const auto& format : { vst3, lv2 })
        {
            auto plugin = loadPlugin (format);
            ASSERT_NE (plugin, nullptr);
            EXPECT_TRUE (HostSession::setParameters (*plugin, settings).isEmpty());
            // JUCE's LV2 hosting hands control-port values over only with a processed block.
            HostSession::settle (*plugin, rate, 512);
            outputs[index++] = HostSession::render (*plugin, input, rate, 512);
        }

        for (int channel = 0; channel < 2; ++channel)
        {
            float largest = 0.0f;
            for (int i = preRoll; i < input.getNumSamples(); ++i)
                largest = std::max (largest, std::abs (outputs[0].getSample (channel, i) - outputs[1].getSample (channel, i)));
            EXPECT_EQ (largest, 0.0f) << "channel " << channel;
            EXPECT_GT (outputs[0].findMinMax (channel, preRoll, clip.getNumSamples()).getLength(), 0.05f);
        }
    }
}

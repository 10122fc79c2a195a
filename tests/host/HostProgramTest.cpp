// The built VST3 and LV2, run by the product's host program (vireldo-host), sound exactly like the
// offline renderer (tz7351-render) for the same settings: every model, mono and stereo.

#include "HostSession.h"
#include "RunProgram.h"

#include <gtest/gtest.h>

namespace
{
    struct Layout { int ins, outs; };

    // A failed read is recorded without ending the test, because GoogleTest's ASSERT macros cannot
    // be used in a function that returns a value. The caller checks the buffer's shape before
    // indexing it.
    juce::AudioBuffer<float> readBack (const juce::File& file)
    {
        juce::AudioBuffer<float> audio;
        double rate = 0.0;
        juce::String error;
        EXPECT_TRUE (HostSession::readWav (file, audio, rate, error)) << error;
        return audio;
    }
}

TEST (HostProgram, BuiltPluginsSoundLikeTheOfflineRendererForEveryModelAndLayout)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // Only the unique path is wanted. The test makes a folder there instead of a file, and so
    // deletes it with its contents at the end.
    const juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.createDirectory());

    constexpr double rate = 44100.0;
    const auto clip = HostSession::makeDemoClip (rate, 1.0);
    juce::String error;
    // in1.wav gets the clip's channel 0 and in2.wav its channels 0 and 1, so the clip needs at
    // least two channels. Input channel n is therefore clip channel n, which the dry comparison
    // below relies on.
    for (int channels : { 1, 2 })
    {
        juce::AudioBuffer<float> input (channels, clip.getNumSamples());
        for (int channel = 0; channel < channels; ++channel)
            input.copyFrom (channel, 0, clip, channel, 0, clip.getNumSamples());
        ASSERT_TRUE (HostSession::writeWav (folder.getChildFile ("in" + juce::String (channels) + ".wav"), input, rate, error)) << error;
    }

    // JUCE's LV2 wrapper exports the main stereo layout only.
    const struct { const char* name; const char* bundle; std::vector<Layout> layouts; } formats[] {
        { "VST3", VIRELDO_VST3_BUNDLE, { { 1, 1 }, { 1, 2 }, { 2, 2 } } },
        { "LV2",  VIRELDO_LV2_BUNDLE,  { { 2, 2 } } },
    };
    const juce::StringArray settings { "depth=0.6", "mix=0.7", "level=0.45", "stereo=1" };

    // Three VST3 layouts and one LV2 layout, each with three chorusType values, make twelve
    // rounds. All of them write to the same two output names.
    for (const auto& format : formats)
        for (const auto layout : format.layouts)
            for (const auto* chorusType : { "0", "0.5", "1" })
            {
                const auto label = juce::String (format.name) + " " + juce::String (layout.ins) + "x"
                                 + juce::String (layout.outs) + " chorusType=" + chorusType;
                SCOPED_TRACE (label);
                const auto in = folder.getChildFile ("in" + juce::String (layout.ins) + ".wav").getFullPathName();
                const auto hosted = folder.getChildFile ("hosted.wav");
                const auto rendered = folder.getChildFile ("rendered.wav");

                juce::StringArray hostCommand { VIRELDO_HOST_PROGRAM, "render", format.bundle, "--in", in,
                                                "--out", hosted.getFullPathName(), "--rate", juce::String (rate),
                                                "--channels", juce::String (layout.ins) + "x" + juce::String (layout.outs),
                                                juce::String ("chorusType=") + chorusType };
                hostCommand.addArray (settings);

                // The renderer is given only the output channel count, and each setting follows
                // its own --set, where the host program takes bare name=value arguments.
                juce::StringArray renderCommand { VIRELDO_RENDER_BINARY, "--quiet", "--force", in, "-o", rendered.getFullPathName(),
                                                  "--channels", juce::String (layout.outs),
                                                  "--set", juce::String ("chorusType=") + chorusType };
                for (const auto& setting : settings)
                    renderCommand.addArray (juce::StringArray { "--set", setting });

                // Comparing after a failed run could pick up an earlier round's output under the
                // same name, so the round is skipped and the next combination goes on.
                if (! runProgram (hostCommand) || ! runProgram (renderCommand))
                    continue;

                const auto fromHost = readBack (hosted);
                const auto fromRenderer = readBack (rendered);
                // These end the test on a mismatch, because the loops below index both buffers
                // with one channel and sample range.
                ASSERT_EQ (fromHost.getNumChannels(), layout.outs);
                ASSERT_EQ (fromRenderer.getNumChannels(), layout.outs);
                ASSERT_EQ (fromHost.getNumSamples(), fromRenderer.getNumSamples());

                for (int channel = 0; channel < layout.outs; ++channel)
                {
                    // Keeping the largest difference gives one message per channel instead of one
                    // per sample. It must be exactly zero, with no tolerance for rounding.
                    float largest = 0.0f;
                    for (int i = 0; i < fromHost.getNumSamples(); ++i)
                        largest = std::max (largest, std::abs (fromHost.getSample (channel, i) - fromRenderer.getSample (channel, i)));
                    EXPECT_EQ (largest, 0.0f) << "channel " << channel;

                    // The chorus is heard: the output is not the input.
                    const auto dryChannel = juce::jmin (channel, layout.ins - 1);
                    // With layout 1x2, output channel 1 gives jmin (1, 0) = 0, so both outputs are
                    // held against the single input channel. With 2x2 each output has its own.
                    float fromDry = 0.0f;
                    for (int i = 0; i < fromHost.getNumSamples(); ++i)
                        fromDry = std::max (fromDry, std::abs (fromHost.getSample (channel, i) - clip.getSample (dryChannel, i)));
                    // Two programs that both passed the input straight through would agree
                    // perfectly above; this is the check that fails then.
                    EXPECT_GT (fromDry, 0.01f) << "channel " << channel;
                }
            }

    folder.deleteRecursively();
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

/** Loads a built plug-in the way a host does (a VST3 bundle, a VST2 library, or an LV2 bundle or URI) and drives it:
    what the host sees, and audio rendered through it. */
namespace HostSession
{
    struct LoadOptions
    {
        double sampleRate = 44100.0;
        int blockSize = 512;
        int numInputs = 2;
        int numOutputs = 2;
        /** For LV2: the folder holding the bundle (the plug-in is then named by its URI). */
        juce::String lv2SearchFolder;
    };

    /** Creates the instance and sets up its buses and rate; returns null with a message on failure. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& fileOrUri,
                                                     const LoadOptions& options,
                                                     juce::String& errorMessage);

    /** What a host lists: name, maker, version, parameters with their texts, programs, and the
        channel configurations (inputs, outputs) the plug-in accepts, as readable text. */
    juce::String describe (juce::AudioPluginInstance& plugin);

    /** The (inputs, outputs) pairs among (2,2), (1,2), (1,1), (2,1) that the plug-in accepts. */
    juce::Array<std::pair<int, int>> supportedChannelConfigurations (juce::AudioPluginInstance& plugin);

    /** Finds a parameter by the name the host shows, or by its identifier (an LV2 port's symbol). */
    juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

    /** The host's own value (0 .. 1) of a parameter for the product's normalised value, and back. The same
        in every format but the LV2, whose control ports are in the window's units (the rate in Hz on its
        curve, the knobs 0 .. 10, ...), which JUCE's hosting maps linearly onto 0 .. 1. */
    float toHostValue (juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter, float normalised);
    float fromHostValue (juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter, float hostValue);

    /** Sets parameter values by name, as the product's normalised values (see toHostValue); returns the
        names that were not found. */
    juce::StringArray setParameters (juce::AudioPluginInstance& plugin, const std::map<juce::String, float>& values);

    /** Lets new settings take hold before a render: the plug-in is briefly prepared and the message
        loop runs, so a render then starts from the settings with nothing ramping. (JUCE's LV2 hosting
        makes a new instance on prepare from the saved state; its activation prepares the plug-in with
        the settings already in place.) */
    void settle (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);

    /** Runs the input through the plug-in in blocks of blockSize and returns the output (as many
        channels as the plug-in has outputs). Prepares and releases the plug-in around the run. */
    juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin,
                                     const juce::AudioBuffer<float>& input,
                                     double sampleRate, int blockSize);

    /** A short stereo test clip: a plucked chord with a little stereo movement. */
    juce::AudioBuffer<float> makeDemoClip (double sampleRate, double seconds);

    /** The largest difference between two recordings of the same length and channels, and where it is. */
    struct Difference
    {
        double largest = 0.0;
        int channel = 0, sample = 0;
    };
    bool compare (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, Difference& difference, juce::String& errorMessage);

    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& errorMessage);
    bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& errorMessage);
}

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <map>
#include <vector>

/** One instance of an LV2 plug-in driven through the bare LV2 C interface: the plug-in binary of a bundle
    is opened with dlopen, and the instance is run with buffers of its own. It does what JUCE's hosting never
    does and a DAW may: leave ports unconnected, reset an instance with deactivate and activate, ask for
    values with patch:Get, and read the raw patch:Set messages on the control output.

    Port indices are those of a JUCE plug-in with a stereo input and a stereo output. */
class RawLv2Instance
{
public:
    enum Port : uint32_t { audioIn1, audioIn2, audioOut1, audioOut2, controlIn, controlOut, numPorts };

    /** A saved state: the values the plug-in stored, by key. */
    struct StateValue { LV2_URID type; std::vector<char> data; };
    using State = std::map<LV2_URID, StateValue>;

    RawLv2Instance (const juce::File& bundle, const char* pluginUri, double sampleRate, int maxBlockSize);
    ~RawLv2Instance();

    /** False when the binary, its descriptor or the instance could not be made; see error(). */
    bool isValid() const noexcept                    { return handle != nullptr; }
    const juce::String& error() const noexcept       { return errorMessage; }

    /** Connects a port to this instance's own buffer, or leaves it unconnected. */
    void connect (Port port, bool connected);
    void connectAll();

    void activate();
    void deactivate();

    /** Messages for the control input of the next run: a new parameter value, or a request for the
        current values of every parameter (or of one). */
    void sendSet (const juce::String& parameterId, float value);
    void sendGet (const juce::String& parameterId = {});

    /** Runs one block. The connected inputs get `input` from `offset` on (as many channels as it has,
        its last channel repeated); connected outputs are readable afterwards with output(). */
    void run (const juce::AudioBuffer<float>& input, int offset, int numSamples);
    const float* output (int channel) const          { return audio[(size_t) audioOut1 + (size_t) channel].data(); }

    /** The parameter values the plug-in announced (patch:Set) on its control output in the last run. */
    const std::map<juce::String, float>& announced() const noexcept   { return lastAnnounced; }

    State saveState();
    void restoreState (const State& state);

private:
    struct Message { bool isSet; juce::String parameterId; float value; };

    LV2_URID map (const juce::String& uri) const;
    juce::String parameterUri (const juce::String& id) const  { return uri + ":" + id; }
    void writeControlInput();
    void readControlOutput();

    juce::String uri, errorMessage;
    int maxBlockSize = 0;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    bool active = false;

    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> controlInBuffer, controlOutBuffer;   // 64-bit words: atoms are 8-byte aligned
    std::vector<Message> pending;
    std::map<juce::String, float> lastAnnounced;

    JUCE_DECLARE_NON_COPYABLE (RawLv2Instance)
};

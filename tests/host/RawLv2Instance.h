#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The LV2 headers' iteration macros declare their variables in parentheses.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses")
#include <lv2/atom/forge.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

/** One instance of an LV2 plug-in driven through the bare LV2 C interface, as a host that speaks control
    ports only: the plug-in binary of a bundle is opened with dlopen, and the instance is run with buffers of
    its own, sending no atom messages. It does what JUCE's hosting never does and a DAW may: leave ports
    unconnected, reset an instance with deactivate and activate, write any float into a control port.

    Port indices are those the product released: JUCE's ports for a stereo input and a stereo output, then
    the nine parameters. */
class RawLv2Instance
{
public:
    enum Port : uint32_t { audioIn1, audioIn2, audioOut1, audioOut2, controlIn, controlOut, latency, freeWheeling,
                           enabled, firstParameter, numPorts = firstParameter + 9 };

    /** The parameters' port symbols in port order, with the defaults dsp.ttl gives them. */
    struct ParameterPort { const char* symbol; float defaultValue; };
    static const ParameterPort parameterPorts[9];
    static Port portOf (const juce::String& symbol);

    /** A saved state: the values the plug-in stored, by key. */
    struct StateValue { LV2_URID type; std::vector<char> data; };
    using State = std::map<LV2_URID, StateValue>;

    /** The host's features offered at instantiation: a URID map, the options with the maximum block length
        (maxBlockSize) and the bounded block length; or none at all, as lv2apply and lv2file offer. */
    enum class Features { all, none };

    RawLv2Instance (const juce::File& bundle, const char* pluginUri, double sampleRate, int maxBlockSize,
                    Features features = Features::all);
    ~RawLv2Instance();

    /** False when the binary, its descriptor or the instance could not be made; see error(). */
    bool isValid() const noexcept                    { return handle != nullptr; }
    const juce::String& error() const noexcept       { return errorMessage; }

    /** Connects a port to this instance's own buffer, or leaves it unconnected. */
    void connect (Port port, bool connected);
    void connectAll();

    void activate();
    void deactivate();

    /** A control input's value, as the host keeps it (a parameter by its symbol, or "enabled"). */
    void setPort (const juce::String& symbol, float value)  { controls[portOf (symbol)] = value; }
    float port (const juce::String& symbol) const          { return controls[portOf (symbol)]; }

    /** Runs one block. The connected inputs get `input` from `offset` on (as many channels as it has,
        its last channel repeated); connected outputs are readable afterwards with output(). */
    void run (const juce::AudioBuffer<float>& input, int offset, int numSamples);
    const float* output (int channel) const          { return audio[(size_t) audioOut1 + (size_t) channel].data(); }

    /** The control output as the plug-in left it: before each run this host marks it as an empty chunk
        of the buffer's capacity, which a plug-in writing its sequence replaces. */
    const LV2_Atom& controlOutput() const            { return *reinterpret_cast<const LV2_Atom*> (controlOutBuffer.data()); }

    State saveState();
    void restoreState (const State& state);

    /** The URID this host maps a URI to: the keys of a saved state. */
    LV2_URID urid (const juce::String& text) const   { return map (text); }

    /** The plug-in's own UI in an X11 window (instance access), driven as a host drives it: idle() is the
        host's idle call, and what the UI writes to the host's ports (port protocol 0, a float each) is
        collected for takeUiWrites(). The caller's thread is the UI thread. */
    bool openUi (unsigned long parentWindow);
    void idleUi();
    void closeUi();
    struct UiWrite { uint32_t port; float value; };
    std::vector<UiWrite> takeUiWrites()             { return std::exchange (uiWrites, {}); }

    /** A saved state that selects one of the plug-in's programs (what JUCE's program presets hold). */
    State programState (int program);

private:
    LV2_URID map (const juce::String& uri) const;
    void writeControlInput();

    juce::String uri, errorMessage;
    int maxBlockSize = 0;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    bool active = false;

    std::vector<std::vector<float>> audio;
    std::vector<uint64_t> controlInBuffer, controlOutBuffer;   // 64-bit words: atoms are 8-byte aligned
    // Mapped once: mapping allocates, and run() must not (the plug-in's run is checked for allocations).
    LV2_Atom_Forge forge {};
    LV2_URID chunkType = 0;
    std::array<float, numPorts> controls {};

    void* binary = nullptr;
    const void* uiDescriptor = nullptr;
    void* ui = nullptr;
    std::vector<UiWrite> uiWrites;

    JUCE_DECLARE_NON_COPYABLE (RawLv2Instance)
};

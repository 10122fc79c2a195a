#include "RawLv2Instance.h"

// The LV2 headers' iteration macros declare their variables in parentheses.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses")
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <dlfcn.h>
#include <mutex>

namespace
{
    /** The host's URID table, one for the whole process: saved states name their keys by URID, so every
        instance must share it. The plug-in may map from its own threads. */
    struct UridTable
    {
        LV2_URID map (const char* uri)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            const auto [position, inserted] = ids.emplace (uri, (LV2_URID) ids.size() + 1);
            if (inserted)
                uris.push_back (uri);
            return position->second;
        }

        juce::String unmap (LV2_URID id)
        {
            const std::lock_guard<std::mutex> lock (mutex);
            return id >= 1 && id <= uris.size() ? juce::String (uris[id - 1]) : juce::String();
        }

        static UridTable& get()
        {
            static UridTable table;
            return table;
        }

        std::mutex mutex;
        std::map<std::string, LV2_URID> ids;
        std::vector<std::string> uris;
    };

    LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri) { return UridTable::get().map (uri); }

    LV2_URID_Map uridMap { nullptr, mapUri };

    /** The plug-in binary stays loaded for the rest of the process, as hosts keep it: a JUCE plug-in keeps
        a message thread and singletons between instances. */
    void* openBinary (const juce::File& bundle, juce::String& error)
    {
        const auto binaries = bundle.findChildFiles (juce::File::findFiles, false, "*.so");
        if (binaries.size() != 1)
        {
            error = "expected one binary in " + bundle.getFullPathName();
            return nullptr;
        }

        auto* library = dlopen (binaries[0].getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            error = dlerror();

        return library;
    }

    constexpr size_t controlBufferWords = 4096;
}

const RawLv2Instance::ParameterPort RawLv2Instance::parameterPorts[9] {
    { "onBypass", 1.0f }, { "chorusType", 1.0f }, { "rate", 0.352056205f }, { "rateSync", 3.0f }, { "depth", 2.0f },
    { "mix", 5.0f }, { "level", 5.0f }, { "stereo", 0.0f }, { "sync", 0.0f },
};

RawLv2Instance::Port RawLv2Instance::portOf (const juce::String& symbol)
{
    if (symbol == "enabled")
        return enabled;

    for (uint32_t i = 0; i < 9; ++i)
        if (symbol == parameterPorts[i].symbol)
            return (Port) (firstParameter + i);

    jassertfalse;
    return enabled;
}

RawLv2Instance::RawLv2Instance (const juce::File& bundle, const char* pluginUri, double sampleRate, int maxBlock,
                                Features offered)
    : uri (pluginUri), maxBlockSize (maxBlock)
{
    auto* library = openBinary (bundle, errorMessage);
    if (library == nullptr)
        return;

    binary = library;
    using DescriptorFunction = const LV2_Descriptor* (*) (uint32_t);
    const auto descriptorOf = reinterpret_cast<DescriptorFunction> (dlsym (library, "lv2_descriptor"));
    descriptor = descriptorOf != nullptr ? descriptorOf (0) : nullptr;
    if (descriptor == nullptr || uri != descriptor->URI)
    {
        errorMessage = "no descriptor for " + uri;
        return;
    }

    const int32_t blockLength = maxBlockSize;
    const LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (blockLength), map (LV2_ATOM__Int), &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
    };
    const LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* const allFeatures[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };
    const LV2_Feature* const noFeatures[] { nullptr };

    handle = descriptor->instantiate (descriptor, sampleRate, bundle.getFullPathName().toRawUTF8(),
                                      offered == Features::all ? allFeatures : noFeatures);
    if (handle == nullptr)
        errorMessage = "instantiate failed";

    lv2_atom_forge_init (&forge, &uridMap);
    chunkType = map (LV2_ATOM__Chunk);

    audio.assign (4, std::vector<float> ((size_t) maxBlockSize, 0.0f));
    controlInBuffer.assign (controlBufferWords, 0);
    controlOutBuffer.assign (controlBufferWords, 0);

    // As a host starts its control inputs: at the defaults of the plug-in's data.
    controls[enabled] = 1.0f;
    for (uint32_t i = 0; i < 9; ++i)
        controls[firstParameter + i] = parameterPorts[i].defaultValue;
}

RawLv2Instance::~RawLv2Instance()
{
    closeUi();

    if (handle == nullptr)
        return;

    if (active)
        descriptor->deactivate (handle);

    descriptor->cleanup (handle);
}

LV2_URID RawLv2Instance::map (const juce::String& text) const
{
    return UridTable::get().map (text.toRawUTF8());
}

void RawLv2Instance::connect (Port port, bool connected)
{
    void* data = nullptr;
    if (connected)
    {
        if (port <= audioOut2)
            data = audio[(size_t) port].data();
        else if (port == controlIn || port == controlOut)
            data = (port == controlIn ? controlInBuffer : controlOutBuffer).data();
        else
            data = &controls[port];
    }

    descriptor->connect_port (handle, port, data);
}

void RawLv2Instance::connectAll()
{
    for (uint32_t port = 0; port < numPorts; ++port)
        connect ((Port) port, true);
}

void RawLv2Instance::activate()
{
    if (descriptor->activate != nullptr)
        descriptor->activate (handle);
    active = true;
}

void RawLv2Instance::deactivate()
{
    if (descriptor->deactivate != nullptr)
        descriptor->deactivate (handle);
    active = false;
}

void RawLv2Instance::writeControlInput()
{
    // An empty sequence: this host sends the plug-in no messages at all, only port values.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlInBuffer.data()), controlInBuffer.size() * sizeof (uint64_t));

    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    lv2_atom_forge_pop (&forge, &sequence);
}

void RawLv2Instance::run (const juce::AudioBuffer<float>& input, int offset, int numSamples)
{
    jassert (numSamples <= maxBlockSize);

    for (int channel = 0; channel < 2; ++channel)
    {
        auto& buffer = audio[(size_t) audioIn1 + (size_t) channel];
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        const auto source = juce::jmin (channel, input.getNumChannels() - 1);
        const auto available = juce::jlimit (0, numSamples, input.getNumSamples() - offset);
        if (source >= 0 && available > 0)
            std::copy_n (input.getReadPointer (source, offset), available, buffer.begin());
    }

    writeControlInput();

    // The host gives the output sequence its capacity as the atom size; the plug-in writes from the start.
    auto* outputSequence = reinterpret_cast<LV2_Atom_Sequence*> (controlOutBuffer.data());
    outputSequence->atom.type = chunkType;
    outputSequence->atom.size = (uint32_t) (controlOutBuffer.size() * sizeof (uint64_t) - sizeof (LV2_Atom));

    descriptor->run (handle, (uint32_t) numSamples);
}

RawLv2Instance::State RawLv2Instance::saveState()
{
    State state;
    const auto* interface = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    if (interface == nullptr)
        return state;

    interface->save (handle,
                     [] (LV2_State_Handle target, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t) -> LV2_State_Status
                     {
                         const auto* bytes = static_cast<const char*> (value);
                         (*static_cast<State*> (target))[key] = { type, std::vector<char> (bytes, bytes + size) };
                         return LV2_STATE_SUCCESS;
                     },
                     &state, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, nullptr);
    return state;
}

void RawLv2Instance::restoreState (const State& state)
{
    const auto* interface = static_cast<const LV2_State_Interface*> (descriptor->extension_data (LV2_STATE__interface));
    if (interface == nullptr)
        return;

    interface->restore (handle,
                        [] (LV2_State_Handle source, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
                        {
                            const auto& values = *static_cast<const State*> (source);
                            const auto found = values.find (key);
                            if (found == values.end())
                                return nullptr;

                            *size = found->second.data.size();
                            *type = found->second.type;
                            *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
                            return found->second.data.data();
                        },
                        const_cast<State*> (&state), 0, nullptr);
}

bool RawLv2Instance::openUi (unsigned long parentWindow)
{
    using UiDescriptorFunction = const LV2UI_Descriptor* (*) (uint32_t);
    const auto uiDescriptorOf = reinterpret_cast<UiDescriptorFunction> (dlsym (binary, "lv2ui_descriptor"));
    const auto* descriptorOfUi = uiDescriptorOf != nullptr ? uiDescriptorOf (0) : nullptr;
    if (descriptorOfUi == nullptr || handle == nullptr)
        return false;

    uiDescriptor = descriptorOfUi;
    const LV2_Feature mapFeature { LV2_URID__map, &uridMap };
    const LV2_Feature instanceFeature { LV2_INSTANCE_ACCESS_URI, handle };
    const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parentWindow) };
    const LV2_Feature* const features[] { &mapFeature, &instanceFeature, &parentFeature, nullptr };

    LV2UI_Widget widget = nullptr;
    ui = descriptorOfUi->instantiate (descriptorOfUi, uri.toRawUTF8(), "",
                                      [] (LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol, const void* data)
                                      {
                                          if (protocol == 0 && size == sizeof (float))
                                              static_cast<RawLv2Instance*> (controller)->uiWrites.push_back ({ port, *static_cast<const float*> (data) });
                                      },
                                      this, &widget, features);
    return ui != nullptr;
}

void RawLv2Instance::idleUi()
{
    if (ui == nullptr)
        return;

    const auto* descriptorOfUi = static_cast<const LV2UI_Descriptor*> (uiDescriptor);
    if (const auto* idle = static_cast<const LV2UI_Idle_Interface*> (descriptorOfUi->extension_data (LV2_UI__idleInterface)))
        idle->idle (ui);
}

void RawLv2Instance::closeUi()
{
    if (ui != nullptr)
        static_cast<const LV2UI_Descriptor*> (uiDescriptor)->cleanup (ui);

    ui = nullptr;
}

RawLv2Instance::State RawLv2Instance::programState (int program)
{
    const int32_t index = program;
    const auto* bytes = reinterpret_cast<const char*> (&index);
    return { { map (uri + ":Program"), { map (LV2_ATOM__Int), std::vector<char> (bytes, bytes + sizeof (index)) } } };
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "RawLv2Instance.h"

// The LV2 headers' iteration macros declare their variables in parentheses.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wparentheses")
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>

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

RawLv2Instance::RawLv2Instance (const juce::File& bundle, const char* pluginUri, double sampleRate, int maxBlock)
    : uri (pluginUri), maxBlockSize (maxBlock)
{
    auto* library = openBinary (bundle, errorMessage);
    if (library == nullptr)
        return;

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
    const LV2_Feature* const features[] { &mapFeature, &optionsFeature, &boundedFeature, nullptr };

    handle = descriptor->instantiate (descriptor, sampleRate, bundle.getFullPathName().toRawUTF8(), features);
    if (handle == nullptr)
        errorMessage = "instantiate failed";

    audio.assign (4, std::vector<float> ((size_t) maxBlockSize, 0.0f));
    controlInBuffer.assign (controlBufferWords, 0);
    controlOutBuffer.assign (controlBufferWords, 0);
}

RawLv2Instance::~RawLv2Instance()
{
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
        else
            data = (port == controlIn ? controlInBuffer : controlOutBuffer).data();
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

void RawLv2Instance::sendSet (const juce::String& parameterId, float value)  { pending.push_back ({ true, parameterId, value }); }
void RawLv2Instance::sendGet (const juce::String& parameterId)               { pending.push_back ({ false, parameterId, 0.0f }); }

void RawLv2Instance::writeControlInput()
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &uridMap);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (controlInBuffer.data()), controlInBuffer.size() * sizeof (uint64_t));

    LV2_Atom_Forge_Frame sequence;
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);

    for (const auto& message : pending)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, map (message.isSet ? LV2_PATCH__Set : LV2_PATCH__Get));

        if (message.parameterId.isNotEmpty())
        {
            lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
            lv2_atom_forge_urid (&forge, map (parameterUri (message.parameterId)));
        }

        if (message.isSet)
        {
            lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
            lv2_atom_forge_float (&forge, message.value);
        }

        lv2_atom_forge_pop (&forge, &object);
    }

    lv2_atom_forge_pop (&forge, &sequence);
    pending.clear();
}

void RawLv2Instance::readControlOutput()
{
    lastAnnounced.clear();
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (controlOutBuffer.data());
    const auto set = map (LV2_PATCH__Set), urid = map (LV2_ATOM__URID), floatType = map (LV2_ATOM__Float);
    const auto prefix = uri + ":";

    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        if (event->body.type != map (LV2_ATOM__Object))
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&event->body);
        if (object->body.otype != set)
            continue;

        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get (object, map (LV2_PATCH__property), &property, map (LV2_PATCH__value), &value, 0);

        if (property != nullptr && property->type == urid && value != nullptr && value->type == floatType)
            lastAnnounced[UridTable::get().unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body).fromFirstOccurrenceOf (prefix, false, false)]
                = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
    }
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
    outputSequence->atom.type = map (LV2_ATOM__Chunk);
    outputSequence->atom.size = (uint32_t) (controlOutBuffer.size() * sizeof (uint64_t) - sizeof (LV2_Atom));

    descriptor->run (handle, (uint32_t) numSamples);
    readControlOutput();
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

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/*
 * Opens a VST2 library, asks its entry point for an effect, and wraps that effect in an
 * AudioPluginInstance whose overrides become dispatcher opcodes or direct calls into the effect.
 * The open function does the loading and checking, then hands both the library and the effect to
 * an Instance; its parameters work on the same effect. The order of calls matters: effOpen comes
 * first, layout, rate and block size are set while processing is switched off, and effClose comes
 * last. The library has to stay loaded until then, because the effect's code lives in it.
 */
#include "Vst2Plugin.h"

#include <array>

// JUCE forward-declares its own AEffect; the FST interface (it includes nothing) lives apart.
namespace fst
{
#include <pluginterfaces/fst/fst.h>
}

namespace Vst2Plugin
{
namespace
{
    using namespace fst;
    using Effect = _fstEffect;

    // A plug-in may call this while its entry point is still running, before open has an effect to
    // look at, so the effect argument is left unused. Every opcode but the version request gets 0.
    t_fstPtrInt hostCallback (Effect*, int opcode, int, t_fstPtrInt, void*, float)
    {
        // A host that offers no time line, no window and no automation recording: enough to play.
        return opcode == audioMasterVersion ? kVstVersion : 0;
    }

    /** A text the plug-in writes into the host's buffer (a name, a value's display, ...). */
    juce::String textFrom (Effect& effect, int opcode, int index)
    {
        // Zero-filled, so an opcode the plug-in does not answer gives an empty text, and a shorter
        // text is terminated even if the plug-in copies only its characters.
        std::array<char, 256> buffer {};
        effect.dispatcher (&effect, opcode, index, 0, buffer.data(), 0.0f);
        return juce::String::fromUTF8 (buffer.data());
    }

    /** A speaker arrangement with room for eight speakers (the interface declares its speakers as a
        flexible array: the host owns the storage). */
    class Arrangement
    {
    public:
        // The count must not exceed eight, the room in the storage. One channel gives a mono
        // arrangement with a single middle speaker; two give stereo, with speaker 0 left and
        // speaker 1 right.
        explicit Arrangement (int numChannels)
        {
            // The bytes are already zero here, so speaker fields not set below are passed on as
            // zero.
            auto& arrangement = get();
            arrangement.type = numChannels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
            arrangement.numChannels = numChannels;
            for (int i = 0; i < numChannels; ++i)
                arrangement.speakers[i].type = numChannels == 1 ? kSpeakerM : (i == 0 ? kSpeakerL : kSpeakerR);
        }

        t_fstSpeakerArrangement& get() noexcept { return *reinterpret_cast<t_fstSpeakerArrangement*> (storage.data()); }

    private:
        // A flexible array adds nothing to the size of its struct, so the room for eight entries
        // is added by hand. The alignment is what lets get() view the bytes as the struct.
        alignas (t_fstSpeakerArrangement) std::array<char, sizeof (t_fstSpeakerArrangement) + 8 * sizeof (t_fstSpeakerProperties)> storage {};
    };

    // Holds no current value of its own: reads and writes go straight to the effect, so a change
    // the plug-in makes itself, by a program change for instance, shows at the next getValue. The
    // base class of Instance owns these objects and destroys them after the library member is
    // gone, so their destruction must not touch the effect.
    class Vst2Parameter final : public juce::AudioPluginInstance::HostedParameter
    {
    public:
        Vst2Parameter (Effect& effectToUse, int indexToUse) : effect (effectToUse), index (indexToUse)
        {
            // Taken once, before the host has set anything, so the value the plug-in starts with
            // serves as the default.
            defaultValue = effect.getParameter (&effect, index);
        }

        float getValue() const override             { return effect.getParameter (&effect, index); }
        void setValue (float newValue) override     { effect.setParameter (&effect, index, newValue); }
        float getDefaultValue() const override      { return defaultValue; }
        juce::String getName (int maximumLength) const override
        {
            return text (effGetParamName).substring (0, maximumLength);
        }
        juce::String getLabel() const override      { return text (effGetParamLabel); }
        // The opcode takes an index and no value, so the text describes the current setting
        // whatever number is passed in.
        juce::String getText (float, int) const override   { return text (effGetParamDisplay); }
        float getValueForText (const juce::String&) const override { return getValue(); }
        // The index is the identity, so saved references hold only while the plug-in keeps the
        // order of its parameters.
        juce::String getParameterID() const override       { return juce::String (index); }

    private:
        juce::String text (int opcode) const    { return textFrom (effect, opcode, index); }

        Effect& effect;
        const int index;
        float defaultValue;
    };

    // Owns the library and is responsible for closing the effect. The active flag follows
    // effMainsChanged, so that each switch-on is paired with one switch-off, however often the
    // framework prepares or releases.
    class Instance final : public juce::AudioPluginInstance
    {
    public:
        // The bus layout is built before effOpen, from plain fields of the effect. A plug-in
        // reporting 0 inputs or outputs still gets a mono bus there, as jmax (1, 0) is 1.
        Instance (std::unique_ptr<juce::DynamicLibrary> libraryToKeep, Effect& effectToUse, const juce::File& fileToUse)
            : AudioPluginInstance (BusesProperties()
                                       .withInput ("Input", juce::AudioChannelSet::canonicalChannelSet (juce::jmax (1, effectToUse.numInputs)))
                                       .withOutput ("Output", juce::AudioChannelSet::canonicalChannelSet (juce::jmax (1, effectToUse.numOutputs)))),
              library (std::move (libraryToKeep)), effect (effectToUse), file (fileToUse)
        {
            // Has to precede the loop: each parameter asks the effect for its value while it is
            // being constructed.
            dispatch (effOpen);
            for (int i = 0; i < effect.numParams; ++i)
                addHostedParameter (std::make_unique<Vst2Parameter> (effect, i));
        }

        ~Instance() override
        {
            // This body runs before the members are destroyed, so the plug-in's code is still
            // loaded for both calls.
            if (active)
                dispatch (effMainsChanged, 0, 0);
            // The effect frees itself on effClose; nothing may use the reference afterwards.
            dispatch (effClose);
        }

        const juce::String getName() const override           { return text (effGetEffectName); }
        void fillInPluginDescription (juce::PluginDescription& description) const override
        {
            description.name = description.descriptiveName = getName();
            description.pluginFormatName = "VST";
            description.manufacturerName = text (effGetVendorString);
            const auto version = (int) dispatch (effGetVendorVersion);
            // One byte each: major, minor, patch (1.2.0 is 0x010200).
            description.version = juce::String ((version >> 16) & 0xff) + "." + juce::String ((version >> 8) & 0xff) + "." + juce::String (version & 0xff);
            description.fileOrIdentifier = file.getFullPathName();
            description.uniqueId = description.deprecatedUid = effect.uniqueID;
            description.isInstrument = false;
            description.numInputChannels = effect.numInputs;
            description.numOutputChannels = effect.numOutputs;
        }

        void prepareToPlay (double sampleRate, int blockSize) override
        {
            // Preparing twice without a release in between is allowed: the plug-in is switched off
            // first, so the settings below never change under a running effect.
            if (active)
                dispatch (effMainsChanged, 0, 0);

            Arrangement inputs (getTotalNumInputChannels()), outputs (getTotalNumOutputChannels());
            // The input arrangement travels as an integer in the value argument and the output
            // arrangement as the pointer. Both are locals and live until the call returns.
            dispatch (effSetSpeakerArrangement, 0, (t_fstPtrInt) &inputs.get(), &outputs.get());
            dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
            dispatch (effSetBlockSize, 0, blockSize);
            dispatch (effMainsChanged, 0, 1);
            active = true;

            // Reserves the memory here, so that processBlock need not allocate for blocks up to
            // this size.
            scratch.setSize (getTotalNumOutputChannels(), blockSize);
        }

        void releaseResources() override
        {
            // A second release sends nothing, since the flag is already cleared.
            if (active)
                dispatch (effMainsChanged, 0, 0);
            active = false;
        }

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
        {
            // The plug-in writes its outputs apart from its inputs (processReplacing), as hosts call it.
            const int n = buffer.getNumSamples();
            // The last argument keeps the existing memory when it is large enough; only a block
            // longer than the prepared one allocates.
            scratch.setSize (getTotalNumOutputChannels(), n, false, false, true);
            effect.processReplacing (&effect, const_cast<float**> (buffer.getArrayOfWritePointers()),
                                     const_cast<float**> (scratch.getArrayOfWritePointers()), n);
            // The results go back only after the plug-in has read its inputs. With one input and
            // two outputs, channel 0 of the buffer is input first and left output now, and channel
            // 1 is filled from scratch.
            for (int channel = 0; channel < getTotalNumOutputChannels(); ++channel)
                buffer.copyFrom (channel, 0, scratch, channel, 0, n);
        }

        bool isBusesLayoutSupported (const BusesLayout& layout) const override
        {
            // Each side is judged alone: 1 in and 2 out passes, while 0 or 3 on either side fails.
            // The plug-in itself is not asked.
            const auto ins = layout.getMainInputChannels(), outs = layout.getMainOutputChannels();
            return ins >= 1 && ins <= 2 && outs >= 1 && outs <= 2;
        }

        // The interface's tail request has no known opcode in FST: no tail is reported.
        double getTailLengthSeconds() const override   { return 0.0; }
        bool acceptsMidi() const override              { return false; }
        bool producesMidi() const override             { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override                { return false; }

        int getNumPrograms() override                  { return effect.numPrograms; }
        int getCurrentProgram() override               { return (int) dispatch (effGetProgram); }
        void setCurrentProgram (int index) override    { dispatch (effSetProgram, 0, index); }
        // The indexed opcode reads a name without switching the current program.
        const juce::String getProgramName (int index) override   { return textFrom (effect, effGetProgramNameIndexed, index); }
        void changeProgramName (int, const juce::String&) override {}

        /** The plug-in's chunk (the whole bank, as hosts save a VST2 plug-in that keeps chunks). */
        void getStateInformation (juce::MemoryBlock& data) override
        {
            // The chunk's memory stays the plug-in's and is copied into the block below. If the
            // pointer stays null or the size is 0, the state is empty.
            void* chunk = nullptr;
            const auto size = dispatch (effGetChunk, 0, 0, &chunk);
            data.reset();
            if (chunk != nullptr && size > 0)
                data.append (chunk, (size_t) size);
        }

        void setStateInformation (const void* data, int size) override
        {
            // Index 0 matches the request in getStateInformation, so the same kind of chunk goes
            // back. The cast is needed because the dispatcher has one untyped pointer for both
            // directions.
            dispatch (effSetChunk, 0, size, const_cast<void*> (data));
        }

    private:
        // Const, so that const queries such as getName can use it; the effect is a reference, and
        // constness does not reach through it.
        t_fstPtrInt dispatch (int opcode, int index = 0, t_fstPtrInt value = 0, void* ptr = nullptr, float opt = 0.0f) const
        {
            return effect.dispatcher (&effect, opcode, index, value, ptr, opt);
        }

        juce::String text (int opcode) const    { return textFrom (effect, opcode, 0); }

        // Declared first and so destroyed last of the members.
        std::unique_ptr<juce::DynamicLibrary> library;
        Effect& effect;
        juce::File file;
        bool active = false;
        juce::AudioBuffer<float> scratch;
    };
}

bool isVst2File (const juce::String& path)
{
    // Looks at the name only; whether the file really is a plug-in is decided by open.
    return path.endsWithIgnoreCase (".dll") || path.endsWithIgnoreCase (".so");
}

std::unique_ptr<juce::AudioPluginInstance> open (const juce::File& file, juce::String& errorMessage)
{
    // Each early return below destroys this pointer and so unloads the library again.
    auto library = std::make_unique<juce::DynamicLibrary>();
    if (! library->open (file.getFullPathName()))
    {
        errorMessage = "cannot load " + file.getFullPathName();
        return {};
    }

    using PluginMain = Effect* (*) (AEffectDispatcherProc);
    auto* main = reinterpret_cast<PluginMain> (library->getFunction ("VSTPluginMain"));
    // Older plug-ins export their entry point under this name.
    if (main == nullptr)
        main = reinterpret_cast<PluginMain> (library->getFunction ("main"));

    auto* effect = main != nullptr ? main (hostCallback) : nullptr;
    // The null test comes first, as it also covers a library without an entry point; only then is
    // the magic number read.
    if (effect == nullptr || effect->magic != 0x56737450)   // 'VstP'
    {
        errorMessage = file.getFullPathName() + " is not a VST2 plug-in";
        return {};
    }

    // From here the Instance keeps the library loaded and closes the effect.
    return std::make_unique<Instance> (std::move (library), *effect, file);
}
}

// The VST2 build, loaded through its exported entry point with Debian's FST interface, the way a
// VST2 host opens it. (JUCE's own VST2 hosting does not work against these headers.)

#include "HostSession.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

// JUCE forward-declares its own AEffect; the FST interface (it includes nothing) lives apart.
namespace fst
{
#include <pluginterfaces/fst/fst.h>
}

namespace
{
    using namespace fst;

    // Answers the version query with 2400, the encoding of VST 2.4, and every other opcode with 0.
    // The effect argument goes unused, so the plug-in may call this while its entry point is still
    // running.
    t_fstPtrInt hostCallback (_fstEffect*, int opcode, int, t_fstPtrInt, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    using PluginMain = _fstEffect* (*) (AEffectDispatcherProc);

    struct LoadedLibrary
    {
        // RTLD_NOW resolves all function symbols here, so an unresolved one yields a null handle
        // instead of a crash at the first call. RTLD_LOCAL keeps the library's symbols from
        // resolving references in libraries loaded later, such as the VST3.
        explicit LoadedLibrary (const char* path) : handle (dlopen (path, RTLD_NOW | RTLD_LOCAL)) {}
        ~LoadedLibrary() { if (handle != nullptr) dlclose (handle); }
        void* handle;
    };

    // Works for opcodes that write their text through the pointer argument. The buffer starts
    // zeroed, so an opcode the plug-in ignores gives an empty string.
    juce::String dispatchText (_fstEffect* effect, int opcode)
    {
        char text[256] {};
        effect->dispatcher (effect, opcode, 0, 0, text, 0.0f);
        return text;
    }
}

TEST (Vst2EntryPoint, PublishesTheProductAndProcessesLikeTheVst3)
{
    using namespace fst;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    LoadedLibrary library (VIRELDO_VST2_LIBRARY);
    ASSERT_NE (library.handle, nullptr) << dlerror();
    auto pluginMain = reinterpret_cast<PluginMain> (dlsym (library.handle, "VSTPluginMain"));
    ASSERT_NE (pluginMain, nullptr);

    _fstEffect* effect = pluginMain (hostCallback);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->magic, 0x56737450);   // 'VstP'
    EXPECT_EQ (effect->numParams, 9);
    EXPECT_EQ (effect->numPrograms, 12);
    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);
    // The first character lands in the highest byte: "Tz73" becomes 0x547A3733.
    EXPECT_EQ (effect->uniqueID, (t_fstInt32) juce::ByteOrder::bigEndianInt ("Tz73"));

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    EXPECT_EQ (dispatchText (effect, effGetEffectName), VIRELDO_PRODUCT_NAME);
    EXPECT_EQ (dispatchText (effect, effGetVendorString), "Orvane");

    constexpr double rate = 44100.0;
    constexpr int blockSize = 512;
    // The rate travels in the float argument and the block size in the pointer-sized value. Both
    // precede effMainsChanged with 1, which switches processing on.
    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, (float) rate);
    effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    const auto input = HostSession::makeDemoClip (rate, 1.0);
    juce::AudioBuffer<float> output (2, input.getNumSamples());
    juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        // The last block may be shorter: 44100 samples make 86 full blocks and one of 68.
        const int n = juce::jmin (blockSize, input.getNumSamples() - start);
        for (int channel = 0; channel < 2; ++channel)
            in.copyFrom (channel, 0, input, channel, start, n);
        effect->processReplacing (effect, const_cast<float**> (in.getArrayOfWritePointers()), const_cast<float**> (out.getArrayOfWritePointers()), n);
        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, out, channel, 0, n);
    }

    // Processing is switched off before closing. effClose ends the effect's life, so the pointer
    // must not be used afterwards.
    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);

    juce::String error;
    auto vst3 = HostSession::load (VIRELDO_VST3_BUNDLE, {}, error);
    ASSERT_NE (vst3, nullptr) << error;
    // Rendering uses the same input, rate and block size as the loop above, since the comparison
    // below is exact, without tolerance.
    const auto expected = HostSession::render (*vst3, input, rate, blockSize);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << channel << ":" << i;
}

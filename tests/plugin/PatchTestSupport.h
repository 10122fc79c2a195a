#pragma once

#include "plugin/PatchDocument.h"
#include "plugin/PresetStorage.h"
#include "support/ProcessorHarness.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace juce
{
    inline void PrintTo (const File& file, std::ostream* os)   { *os << file.getFullPathName(); }
}

/** The checked-in documents under tests/data. */
inline juce::File testDataFile (const juce::String& name)
{
   #ifdef VIRELDO_SOURCE_DIR
    const auto sourceRoot = juce::File (VIRELDO_SOURCE_DIR);
   #else
    // __FILE__ may be relative to the build folder (ccache rewrites it so); the test executable
    // is built in that folder.
    const juce::String thisFile (__FILE__);
    const auto header = juce::File::isAbsolutePath (thisFile)
                          ? juce::File (thisFile)
                          : juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (thisFile);
    const auto sourceRoot = header.getParentDirectory().getParentDirectory().getParentDirectory();
   #endif
    return sourceRoot.getChildFile ("tests/data").getChildFile (name);
}

inline juce::String testDataText (const juce::String& name)
{
    const auto file = testDataFile (name);
    jassert (file.existsAsFile());
    return file.loadFileAsString();
}

/** An indented document on one line: each line without its indentation, joined. */
inline juce::String withoutLayout (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);

    juce::String joined;
    for (const auto& line : lines)
        joined << line.trimStart();

    return joined;
}

/** A host blob built byte by byte: "VC2!", the text length (little-endian), the text, a zero. */
inline juce::MemoryBlock blobOf (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    const auto length = (juce::uint32) std::strlen (utf8);
    const juce::uint8 lengthBytes[] { (juce::uint8) length, (juce::uint8) (length >> 8),
                                      (juce::uint8) (length >> 16), (juce::uint8) (length >> 24) };
    juce::MemoryBlock blob ("VC2!", 4);
    blob.append (lengthBytes, 4);
    blob.append (utf8, length);
    blob.append ("", 1);
    return blob;
}

/** The text of a host blob (between the header and the closing zero). */
inline juce::String textOfBlob (const juce::MemoryBlock& blob)
{
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

inline juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

inline void restoreState (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

/** Every value the host is told about, in order. */
struct HostNotifications : juce::AudioProcessorListener
{
    explicit HostNotifications (juce::AudioProcessor& p) : processor (p)   { processor.addListener (this); }
    ~HostNotifications() override                                          { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int countFor (int index) const
    {
        return (int) std::count_if (changes.begin(), changes.end(), [index] (const auto& c) { return c.first == index; });
    }

    juce::AudioProcessor& processor;
    std::vector<std::pair<int, float>> changes;
};

/** A preset folder of its own below the temporary folder, removed afterwards. */
struct ScratchFolder
{
    ScratchFolder()    { folder.createDirectory(); }
    ~ScratchFolder()   { folder.deleteRecursively(); }

    // ctest runs test processes side by side: a name that is merely unused right now could be picked by
    // two of them at once, and each would delete the other's files. A random name cannot collide.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("vireldo-presets-" + juce::Uuid().toString());
};

/** A preset document as a hand-made file would hold it. */
inline juce::String presetText (const juce::String& values,
                                const juce::String& productId = "audio.orvane.VireldoTZ7351",
                                const juce::String& presetVersion = "1.0",
                                const juce::String& rootTag = "orvanePatch")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + " version=\"1.0\"><DeviceName>Vireldo TZ7351</DeviceName>"
         + "<Properties deviceProductID=\"" + productId + "\" deviceVersion=\"1.0.1\" presetVersion=\"" + presetVersion + "\">"
         + values + "</Properties></" + rootTag + ">";
}

inline juce::String valueElement (const juce::String& property, const juce::String& text)
{
    return "<Value property=\"" + property + "\" type=\"number\">" + text + "</Value>";
}

inline int applyPresetText (VireldoTZ7351AudioProcessor& processor, const juce::String& text)
{
    return PresetStorage::applyPresetText (processor, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

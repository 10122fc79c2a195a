#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A VST2 plug-in (a .dll or .so exporting VSTPluginMain) opened through its entry point with
    Debian's clean-room FST interface, as a VST2 host opens it, and seen as any other hosted plug-in:
    parameters, program names, its state (the plug-in's chunk), channel layouts and audio. JUCE's
    own VST2 hosting does not work against those headers. */
namespace Vst2Plugin
{
    bool isVst2File (const juce::String& path);

    /** Opens the plug-in; null with a message when the file is no VST2 plug-in. */
    std::unique_ptr<juce::AudioPluginInstance> open (const juce::File& library, juce::String& errorMessage);
}

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Opens a hosted plug-in's editor the way a host does, in a window of its own on the display. */
namespace EditorWindow
{
    /** Shows the editor, lets it draw for settleMs with the message loop running, then writes what
        the screen shows inside the editor's window to a PNG file. The editor's size goes to size. */
    bool snapshot (juce::AudioPluginInstance& plugin, const juce::File& pngFile, int settleMs,
                   juce::Rectangle<int>& size, juce::String& errorMessage);
}

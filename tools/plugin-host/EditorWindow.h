#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Opens a hosted plug-in's editor the way a host does, in a window of its own on the display. */
namespace EditorWindow
{
    /** Shows the editor, lets it draw for settleMs with the message loop running, then writes what
        the screen shows inside the editor's window to a PNG file. The editor's size goes to size. */
    bool snapshot (juce::AudioPluginInstance& plugin, const juce::File& pngFile, int settleMs,
                   juce::Rectangle<int>& size, juce::String& errorMessage);

    /** Shows the editor and writes every edit the host receives from the plug-in to a log, one
        line each as it comes ("begin depth", "change depth 0.46", "end depth"), while someone
        works the window. Once the editor is up, prints its place on the screen to the standard
        output ("ready 325x454+40+40"). Closes the editor when stopFile exists or after
        timeoutMs. */
    bool logEdits (juce::AudioPluginInstance& plugin, const juce::File& logFile, const juce::File& stopFile,
                   int timeoutMs, juce::String& errorMessage);
}

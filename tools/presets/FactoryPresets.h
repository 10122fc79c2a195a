#pragma once

#include "RenderSettings.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The factory presets: read from the table in resources/presets/factory.csv (the controls in the
    units the window shows) and written with the plug-in's own preset writer. */
namespace FactoryPresets
{
    /** The sub-folder of the preset folder that holds them, in the stored form. */
    constexpr const char* subFolder = "Factory";

    struct Preset
    {
        juce::String name, description;
        RenderSettings settings;
    };

    /** Parses the table; false with a message naming the line for anything it cannot use
        (an unknown column, a bad value, a name that cannot be a file name, a name used twice). */
    bool parseTable (const juce::String& csvText, std::vector<Preset>& presets, juce::String& error);

    /** The stored path of a preset, relative to the preset folder ("Factory\\<name>.tzpr"). */
    juce::String storedPathOf (const Preset& preset);

    /** The presets as a Markdown table in the units the window shows (for the manual). */
    juce::String markdownTable (const std::vector<Preset>& presets);

    /** The presets for an LV2 bundle: presets.ttl, each preset setting the nine control ports (in their
        units, exactly as the plug-in's window writes them), and the entries that name them in the bundle's
        manifest.ttl, appended after what the plug-in wrote there. False with a message on failure. */
    bool writeLv2Presets (const std::vector<Preset>& presets, const juce::String& pluginUri,
                          const juce::File& bundle, juce::String& error);

    /** Writes every preset into presetFolder/Factory; false with a message when one cannot be written. */
    bool writeAll (const std::vector<Preset>& presets, const juce::File& presetFolder, juce::String& error);
}

#pragma once

#include "plugin/ParameterTable.h"

#include <array>

/** What one render applies to the processor: the nine parameter values as hosts see them
    (normalised 0 .. 1) and the tempo the synced rate follows. */
struct RenderSettings
{
    RenderSettings() noexcept
    {
        for (int i = 0; i < ParameterTable::count; ++i)
            values[(size_t) i] = ParameterTable::defaultOf (i);
    }

    std::array<float, ParameterTable::count> values;
    double bpm = 120.0;
};

/** The controls in the units the window shows them in, turned into parameter values. Used by the
    renderer's options and by the factory preset table, so both read the same words and numbers.

    Every setter takes the user's text and answers an empty string on success, or a message that
    names the accepted values; the settings are left unchanged on failure. */
namespace UserUnits
{
    /** The free LFO range: the rate knob's ends. */
    constexpr double minRateHz = 0.01;
    constexpr double maxRateHz = 20.0;

    /** Depth, Mix and Level are shown 0 .. 10, as on their knobs and in hosts. */
    constexpr double knobMaximum = 10.0;

    /** Tempi a host could report; the synced rate follows them. */
    constexpr double minBpm = 1.0;
    constexpr double maxBpm = 999.0;

    /** "1", "2" or "3": the Type lever (Ensemble, Dimension, Tribunal). */
    juce::String setType (RenderSettings&, const juce::String& text);

    /** A free rate in Hz; switches tempo sync off. */
    juce::String setRateHz (RenderSettings&, const juce::String& text);

    /** One of the 19 note values ("8/1" ... "1/32T"); switches tempo sync on. */
    juce::String setSyncNote (RenderSettings&, const juce::String& text);

    /** Depth, Mix or Level on the knob's 0 .. 10 scale. */
    juce::String setKnob (RenderSettings&, ParameterTable::Index, const juce::String& text);

    /** "on" or "off" for a switch ("true"/"false", "1"/"0" and "yes"/"no" too). */
    juce::String setSwitch (RenderSettings&, ParameterTable::Index, const juce::String& text);

    juce::String setBpm (RenderSettings&, const juce::String& text);

    /** "name=value": a parameter by the name hosts show, as a normalised value 0 .. 1. */
    juce::String setNormalised (RenderSettings&, const juce::String& assignment);

    /** The settings by the words the renderer's options and the factory preset table share:
        "type", "rate-hz", "sync", "depth", "mix", "level", "stereo", "bpm" and "set"
        (see the setters above). */
    juce::StringArray settingNames();

    /** Applies text to the setting of that name; a message for an unknown name or a bad value. */
    juce::String apply (RenderSettings&, const juce::String& name, const juce::String& text);

    /** The normalised "rate" that gives this free rate (the inverse of the rate knob's curve). */
    float rateValueForHz (double hz) noexcept;

    /** The normalised "rateSync" of a note text, or -1 for a text that is not one of the 19. */
    float syncValueForNote (const juce::String& text) noexcept;

    /** A whole text as a finite decimal number; false for anything else ("", "1x", "nan"). */
    bool parseNumber (const juce::String& text, double& number) noexcept;

    /** The 19 note texts, separated by spaces, for help and error messages. */
    juce::String allNoteTexts();
}

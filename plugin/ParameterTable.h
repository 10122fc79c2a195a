#pragma once

#include <juce_core/juce_core.h>

/** The nine host parameters: names (also the property names of patch files), defaults,
    the texts hosts show, and the rule that picks the chorus model. */
namespace ParameterTable
{
    enum Index
    {
        onBypass = 0,
        chorusType,
        rate,
        rateSync,
        depth,
        mix,
        level,
        stereo,
        sync,
        count
    };

    constexpr int numModels = 3;

    struct Entry
    {
        const char* name;
        float defaultValue;
    };

    inline constexpr Entry entries[count] {
        { "onBypass",   1.0f },
        { "chorusType", 0.0f },
        { "rate",       0.2f },
        { "rateSync",   0.16666667f },   // 3/18: the note value "1/1"
        { "depth",      0.2f },
        { "mix",        0.5f },
        { "level",      0.5f },
        { "stereo",     0.0f },
        { "sync",       0.0f },
    };

    constexpr bool isValid (int index) noexcept               { return index >= 0 && index < count; }
    constexpr const char* nameOf (int index) noexcept         { return isValid (index) ? entries[index].name : ""; }
    constexpr float defaultOf (int index) noexcept            { return isValid (index) ? entries[index].defaultValue : 0.0f; }
    constexpr bool isSwitch (int index) noexcept              { return index == onBypass || index == stereo || index == sync; }

    /** On/off parameters count as on when greater than 0. */
    constexpr bool isOn (float value) noexcept                { return value > 0.0f; }

    /** The parameter index of a name ("onBypass" ... "sync", exact match), or -1. */
    int indexOf (const juce::String& name) noexcept;

    /** How many values a stepped parameter takes: 2 for the switches, 3 for "chorusType", 19 for
        "rateSync"; 0 for the continuous ones. */
    int numStepsOf (int index) noexcept;

    /** Brings any value into the parameter's range: 0 .. 1, and a value that is not a number
        becomes the parameter's default. A stepped parameter lands on the step it selects (a switch
        on 0 or 1, the type on 0, 0.5 or 1, the note value on n/18), so the value a host reads back
        is the one that plays and the one a saved state gives back. Everything that writes a
        parameter goes through here. */
    float sanitise (int index, float value) noexcept;

    /** ceil (2 x "chorusType"): 0 = Ensemble (Type 1), 1 = Dimension (Type 2), 2 = Tribunal (Type 3),
        always within 0 .. 2. */
    int modelIndexFor (float chorusType) noexcept;

    /** The text a host shows for a value: "On"/"Off", "Type 1".."Type 3", or value x 10 with two decimals. */
    juce::String textFor (int index, float value);
}

#include "ParameterTable.h"
#include "../dsp/TempoSync.h"

#include <cmath>

namespace ParameterTable
{
int indexOf (const juce::String& name) noexcept
{
    for (int i = 0; i < count; ++i)
        if (name == entries[i].name)
            return i;

    return -1;
}

int numStepsOf (int index) noexcept
{
    switch (index)
    {
        case onBypass:
        case stereo:
        case sync:          return 2;
        case chorusType:    return numModels;
        case rateSync:      return TempoSync::numNoteValues;
        default:            return 0;
    }
}

float sanitise (int index, float value) noexcept
{
    if (std::isnan (value))
        return defaultOf (index);

    value = juce::jlimit (0.0f, 1.0f, value);

    switch (index)
    {
        case onBypass:
        case stereo:
        case sync:          return isOn (value) ? 1.0f : 0.0f;
        case chorusType:    return (float) modelIndexFor (value) / (float) (numModels - 1);
        case rateSync:      return TempoSync::noteValue (TempoSync::noteIndex (value));
        default:            return value;
    }
}

int modelIndexFor (float chorusType) noexcept
{
    if (! (chorusType > 0.0f))
        return 0;

    return juce::jlimit (0, numModels - 1, (int) std::ceil (2.0f * juce::jmin (chorusType, 1.0f)));
}

juce::String textFor (int index, float value)
{
    switch (index)
    {
        case onBypass:
        case stereo:
        case sync:
            return value != 0.0f ? "On" : "Off";

        case chorusType:
            return "Type " + juce::String (modelIndexFor (value) + 1);

        default:
        {
            // value x 10 to the nearest hundredth, halves rounding up, always two decimals
            const auto hundredths = std::floor ((double) value * 1000.0 + 0.5);
            return juce::String (hundredths / 100.0, 2);
        }
    }
}
}

#include "ControlPorts.h"
#include "ParameterTable.h"
#include "../dsp/TempoSync.h"

#include <array>
#include <cmath>

namespace ControlPorts
{
namespace
{
    using P = ParameterTable::Index;

    /** Depth, mix and level as on their knobs. */
    constexpr float knobScale = 10.0f;

    /** The type lever's positions: Type 1 .. Type 3. */
    constexpr int firstType = 1;

    constexpr ScalePoint typePoints[] { { 1.0f, "Ensemble" }, { 2.0f, "Dimension" }, { 3.0f, "Tribunal" } };

    const ScalePoint* notePoints() noexcept
    {
        static const auto points = []
        {
            std::array<ScalePoint, TempoSync::numNoteValues> result {};
            for (int n = 0; n < TempoSync::numNoteValues; ++n)
                result[(size_t) n] = { (float) n, TempoSync::noteText (n) };
            return result;
        }();

        return points.data();
    }

    float limit (float low, float high, float value) noexcept
    {
        return value < low ? low : (value > high ? high : value);
    }

    Description toggle (const char* symbol, const char* name, float defaultValue)
    {
        return { symbol, name, 0.0f, 1.0f, defaultValue, nullptr, true, false, false, false, nullptr, 0 };
    }

    Description knob (const char* symbol, const char* name, float defaultValue)
    {
        return { symbol, name, 0.0f, knobScale, defaultValue, nullptr, false, false, false, false, nullptr, 0 };
    }

    // Defaults, ranges and labels all come from the parameter table and the tempo-sync rule, so the
    // ports can never disagree with what the window and the other formats show.
    const std::array<Description, ParameterTable::count>& table()
    {
        static const std::array<Description, ParameterTable::count> ports {
            toggle ("onBypass", "Effect On", toPort (P::onBypass, ParameterTable::defaultOf (P::onBypass))),
            Description { "chorusType", "Type", (float) firstType, (float) (firstType + ParameterTable::numModels - 1),
                          toPort (P::chorusType, ParameterTable::defaultOf (P::chorusType)), nullptr,
                          false, true, true, false, typePoints, ParameterTable::numModels },
            Description { "rate", "Rate", TempoSync::minimumRateHz, TempoSync::freeRateHz (1.0f),
                          toPort (P::rate, ParameterTable::defaultOf (P::rate)), "hz",
                          false, false, false, true, nullptr, 0 },
            Description { "rateSync", "Note Value", 0.0f, (float) (TempoSync::numNoteValues - 1),
                          toPort (P::rateSync, ParameterTable::defaultOf (P::rateSync)), nullptr,
                          false, true, true, false, notePoints(), TempoSync::numNoteValues },
            knob ("depth", "Depth", toPort (P::depth, ParameterTable::defaultOf (P::depth))),
            knob ("mix", "Mix", toPort (P::mix, ParameterTable::defaultOf (P::mix))),
            knob ("level", "Level", toPort (P::level, ParameterTable::defaultOf (P::level))),
            toggle ("stereo", "Stereo", toPort (P::stereo, ParameterTable::defaultOf (P::stereo))),
            toggle ("sync", "Sync", toPort (P::sync, ParameterTable::defaultOf (P::sync))),
        };

        return ports;
    }
}

const Description& describe (int index) noexcept
{
    return table()[(size_t) (ParameterTable::isValid (index) ? index : 0)];
}

float toPort (int index, float normalised) noexcept
{
    const float value = ParameterTable::sanitise (index, normalised);

    switch (index)
    {
        case P::onBypass:
        case P::stereo:
        case P::sync:       return ParameterTable::isOn (value) ? 1.0f : 0.0f;
        case P::chorusType: return (float) (ParameterTable::modelIndexFor (value) + firstType);
        case P::rateSync:   return (float) TempoSync::noteIndex (value);
        // A free rate below the LFO's floor plays at the floor: the port shows what is heard.
        case P::rate:       return std::fmax (TempoSync::freeRateHz (value), TempoSync::minimumRateHz);
        default:            return value * knobScale;
    }
}

float fromPort (int index, float portValue) noexcept
{
    if (std::isnan (portValue))
        return portValue;

    // Pure arithmetic, no table look-up: the audio thread calls this for every port a host changed.
    constexpr int lastType = firstType + ParameterTable::numModels - 1;

    switch (index)
    {
        case P::onBypass:
        case P::stereo:
        case P::sync:       return ParameterTable::isOn (portValue) ? 1.0f : 0.0f;
        case P::chorusType: return (std::round (limit ((float) firstType, (float) lastType, portValue)) - (float) firstType)
                                   / (float) (lastType - firstType);
        case P::rateSync:   return TempoSync::noteValue ((int) std::round (limit (0.0f, (float) (TempoSync::numNoteValues - 1), portValue)));
        case P::rate:       return TempoSync::freeRateValueForHz (limit (TempoSync::minimumRateHz, TempoSync::freeRateHz (1.0f), portValue));
        default:            return limit (0.0f, knobScale, portValue) / knobScale;
    }
}
}

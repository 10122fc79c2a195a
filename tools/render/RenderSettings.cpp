/*
 * Turns user text into the normalised values and tempo of a RenderSettings. The apply function
 * picks a setter by name, and the setter parses the text, checks its range and only then stores
 * the result. Setters for numeric text share parseNumber, and failures come back as a message
 * instead of an exception. The free rate and the note value are stored separately but share the
 * sync switch, so whichever of the two is set last decides which one is in force.
 */
#include "RenderSettings.h"

#include "dsp/TempoSync.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace UserUnits
{
namespace
{
    juce::String rangeText (double low, double high)
    {
        return juce::String (low) + " to " + juce::String (high);
    }

    juce::String quoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }
}

// Writes number only on success, so callers can rely on their initial value staying put after a
// failure.
bool parseNumber (const juce::String& text, double& number) noexcept
{
    const auto utf8 = text.trim().toStdString();
    if (utf8.empty())
        return false;

    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    const double parsed = std::strtod (utf8.c_str(), &end);

    // The end pointer must reach the end of the text, which refuses "1x". strtod itself accepts
    // "nan" and "inf", so isfinite has to refuse them: a NaN would slip through the callers'
    // checks, as every < or > comparison with it is false.
    if (errno != 0 || end != utf8.c_str() + utf8.size() || ! std::isfinite (parsed))
        return false;

    number = parsed;
    return true;
}

float rateValueForHz (double hz) noexcept
{
    // The same inverse the LV2's rate port uses, so a rate typed here and one set on the port agree.
    return TempoSync::freeRateValueForHz ((float) hz);
}

// The match ignores case and surrounding spaces. Row 9 gives 0.5; the failure value -1 lies below
// every valid result, so callers can test for a negative number.
float syncValueForNote (const juce::String& text) noexcept
{
    // Row n is stored as n/18, the value that selects it exactly.
    for (int n = 0; n < TempoSync::numNoteValues; ++n)
        if (text.trim().equalsIgnoreCase (TempoSync::noteText (n)))
            return (float) n / 18.0f;

    return -1.0f;
}

juce::String allNoteTexts()
{
    juce::StringArray texts;
    for (int n = 0; n < TempoSync::numNoteValues; ++n)
        texts.add (TempoSync::noteText (n));

    return texts.joinIntoString (" ");
}

// The text is compared as a string, so "2.0" is refused. The accepted types 1, 2 and 3 are stored
// as 0, 0.5 and 1.
juce::String setType (RenderSettings& settings, const juce::String& text)
{
    const auto type = text.trim();
    if (type != "1" && type != "2" && type != "3")
        return "type " + quoted (text) + " is not one of 1, 2 or 3";

    // The lever's three positions.
    settings.values[ParameterTable::chorusType] = (float) (type.getIntValue() - 1) * 0.5f;
    return {};
}

juce::String setRateHz (RenderSettings& settings, const juce::String& text)
{
    double hz = 0.0;
    if (! parseNumber (text, hz) || hz < minRateHz || hz > maxRateHz)
        return "rate " + quoted (text) + " Hz is outside " + rangeText (minRateHz, maxRateHz) + " Hz";

    // The clamp keeps the stored value within 0 .. 1 even if the curve's inverse lands slightly
    // outside at the ends of the range.
    settings.values[ParameterTable::rate] = juce::jlimit (0.0f, 1.0f, rateValueForHz (hz));
    settings.values[ParameterTable::sync] = 0.0f;
    return {};
}

juce::String setSyncNote (RenderSettings& settings, const juce::String& text)
{
    const float value = syncValueForNote (text);
    if (value < 0.0f)
        return "note value " + quoted (text) + " is not one of " + allNoteTexts();

    settings.values[ParameterTable::rateSync] = value;
    settings.values[ParameterTable::sync] = 1.0f;
    return {};
}

// Scales the knob's range down to 0 .. 1: "7.5" is stored as 0.75. Both ends are accepted.
juce::String setKnob (RenderSettings& settings, ParameterTable::Index index, const juce::String& text)
{
    double number = 0.0;
    if (! parseNumber (text, number) || number < 0.0 || number > knobMaximum)
        return juce::String (ParameterTable::nameOf (index)) + " " + quoted (text) + " is outside " + rangeText (0.0, knobMaximum);

    settings.values[(size_t) index] = (float) (number / knobMaximum);
    return {};
}

juce::String setSwitch (RenderSettings& settings, ParameterTable::Index index, const juce::String& text)
{
    const auto word = text.trim().toLowerCase();
    const bool on = word == "on" || word == "true" || word == "1" || word == "yes";
    const bool off = word == "off" || word == "false" || word == "0" || word == "no";

    if (! on && ! off)
        return juce::String (ParameterTable::nameOf (index)) + " " + quoted (text) + " is not on or off";

    settings.values[(size_t) index] = on ? 1.0f : 0.0f;
    return {};
}

// The tempo is stored in beats per minute, not normalised, and leaves the sync switch as it is.
juce::String setBpm (RenderSettings& settings, const juce::String& text)
{
    double bpm = 0.0;
    if (! parseNumber (text, bpm) || bpm < minBpm || bpm > maxBpm)
        return "tempo " + quoted (text) + " is outside " + rangeText (minBpm, maxBpm) + " beats per minute";

    settings.bpm = bpm;
    return {};
}

// Splits at the first "=", so "mix=0.5" stores 0.5 under mix, while "mix=0.5=1" fails because
// "0.5=1" is not a number. Only the named value changes: setting the rate this way does not touch
// sync, unlike setRateHz.
juce::String setNormalised (RenderSettings& settings, const juce::String& assignment)
{
    const auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto index = ParameterTable::indexOf (name);

    // Without an "=", the name is the whole text and a bare "mix" would be found in the table, so
    // the sign is tested for separately.
    if (! assignment.containsChar ('=') || index < 0)
    {
        juce::StringArray names;
        for (int i = 0; i < ParameterTable::count; ++i)
            names.add (ParameterTable::nameOf (i));

        return "parameter " + quoted (name) + " is not one of " + names.joinIntoString (" ");
    }

    double value = 0.0;
    const auto valueText = assignment.fromFirstOccurrenceOf ("=", false, false);
    if (! parseNumber (valueText, value) || value < 0.0 || value > 1.0)
        return name + " " + quoted (valueText) + " is outside " + rangeText (0.0, 1.0);

    settings.values[(size_t) index] = (float) value;
    return {};
}

// These words have to stay in step with the comparisons in apply, which does not consult this
// list.
juce::StringArray settingNames()
{
    return { "type", "rate-hz", "sync", "depth", "mix", "level", "stereo", "bpm", "set" };
}

// Names must match exactly, including case. The setter's message is passed on unchanged, so an
// empty string means the setting was stored.
juce::String apply (RenderSettings& settings, const juce::String& name, const juce::String& text)
{
    using P = ParameterTable::Index;

    if (name == "type")     return setType (settings, text);
    if (name == "rate-hz")  return setRateHz (settings, text);
    if (name == "sync")     return setSyncNote (settings, text);
    if (name == "depth")    return setKnob (settings, P::depth, text);
    if (name == "mix")      return setKnob (settings, P::mix, text);
    if (name == "level")    return setKnob (settings, P::level, text);
    if (name == "stereo")   return setSwitch (settings, P::stereo, text);
    if (name == "bpm")      return setBpm (settings, text);
    if (name == "set")      return setNormalised (settings, text);

    return "unknown setting \"" + name + "\"";
}
}

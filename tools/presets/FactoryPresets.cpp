/*
 * Turns the comma-separated preset table into Preset values and writes them out as preset files,
 * as LV2 descriptions or as a Markdown table. parseTable comes first and does the checking, so the
 * writers can count on names that are legal and distinct as file names. The writers only read the
 * presets and convert the settings to the form each output needs. Failures come back as false with
 * a message, and the first one ends the work.
 */
#include "FactoryPresets.h"

#include "OfflineRenderer.h"

#include "plugin/ControlPorts.h"
#include "plugin/PluginProcessor.h"
#include "plugin/PresetPaths.h"
#include "plugin/PresetStorage.h"
#include "dsp/TempoSync.h"

#include <cstdio>
#include <cstdlib>
#include <set>

namespace FactoryPresets
{
namespace
{
    /** One line of comma-separated fields; a field in double quotes may hold commas, and "" is a quote. */
    juce::StringArray splitFields (const juce::String& line)
    {
        // Walks the line once, with inQuotes deciding what a comma or quote means. The line a,"b,
        // ""c""" gives two fields: a, and then b, "c" with its comma and inner quotes kept.
        juce::StringArray fields;
        juce::String field;
        bool inQuotes = false;

        for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (inQuotes)
            {
                // Looking one ahead is fine at the last character, where the terminator follows.
                // The extra step skips the second quote of the pair, which would otherwise end the
                // quoted part.
                if (c == '"' && *(p + 1) == '"')
                {
                    field += '"';
                    ++p;
                }
                else if (c == '"')
                {
                    inQuotes = false;
                }
                else
                {
                    field += c;
                }
            }
            else if (c == '"')
            {
                inQuotes = true;
            }
            else if (c == ',')
            {
                // Trimming happens after the quotes are gone, so spaces at the ends of a quoted
                // field are dropped too.
                fields.add (field.trim());
                field.clear();
            }
            else
            {
                field += c;
            }
        }

        // No comma follows the last field, so it is added here. A line ending in a comma therefore
        // has an empty last field.
        fields.add (field.trim());
        return fields;
    }

    /** A preset's name becomes its file name, on every system the plug-in runs on. */
    bool isUsableName (const juce::String& name)
    {
        // A name the framework would have to alter, such as A/B, is refused rather than silently
        // changed. A leading dot is refused because it hides the file on Unix systems.
        return name.isNotEmpty() && name == juce::File::createLegalFileName (name) && ! name.startsWithChar ('.');
    }
}

bool parseTable (const juce::String& csvText, std::vector<Preset>& presets, juce::String& error)
{
    juce::StringArray lines;
    // Lines are split before quotes are looked at, so a quoted field cannot run over a line break.
    lines.addLines (csvText);

    juce::StringArray columns;
    std::set<juce::String> names;

    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex)
    {
        const auto line = lines[lineIndex].trim();
        // Counts from 1 and includes blank and comment lines, so the number matches what an editor
        // shows.
        const auto where = "factory table line " + juce::String (lineIndex + 1) + ": ";

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        const auto fields = splitFields (line);

        // The first line that is neither blank nor a comment is the header, so comments may stand
        // above it.
        if (columns.isEmpty())
        {
            columns = fields;

            // A misspelt column stops the parse here; otherwise its values would be lost
            // unnoticed.
            for (const auto& column : columns)
                if (column != "name" && column != "description" && ! UserUnits::settingNames().contains (column))
                {
                    error = where + "unknown column \"" + column + "\"";
                    return false;
                }

            if (! columns.contains ("name"))
            {
                error = where + "the table has no \"name\" column";
                return false;
            }

            continue;
        }

        // Catches, among others, a description with a comma but no quotes, which splits into one
        // field too many.
        if (fields.size() != columns.size())
        {
            error = where + juce::String (fields.size()) + " fields where the header has " + juce::String (columns.size());
            return false;
        }

        // New for each row, so an empty cell leaves the setting at its initial value and never
        // takes over the one from the row above.
        Preset preset;

        for (int c = 0; c < columns.size(); ++c)
        {
            const auto& column = columns[c];
            const auto& cell = fields[c];

            if (column == "name")
                preset.name = cell;
            else if (column == "description")
                preset.description = cell;
            else if (cell.isNotEmpty())
            {
                // An empty answer means the value was accepted.
                const auto problem = UserUnits::apply (preset.settings, column, cell);
                if (problem.isNotEmpty())
                {
                    error = where + problem;
                    return false;
                }
            }
        }

        // Checked after all cells, because the name column may stand anywhere in the table.
        if (! isUsableName (preset.name))
        {
            error = where + "\"" + preset.name + "\" cannot be a file name";
            return false;
        }

        // Compared in lower case, because on file systems that ignore case Warm and warm would be
        // the same file. The insertion reports false when the name is already there.
        if (! names.insert (preset.name.toLowerCase()).second)
        {
            error = where + "the name \"" + preset.name + "\" is used twice";
            return false;
        }

        // Rows are added as they pass, so after a failure the vector still holds the earlier ones;
        // callers should use it only when the result is true.
        presets.push_back (preset);
    }

    if (presets.empty())
    {
        error = "the factory table holds no presets";
        return false;
    }

    return true;
}

juce::String storedPathOf (const Preset& preset)
{
    // Uses the separator of the stored form, not the system's own; the storage resolves it to a
    // real file.
    return juce::String (subFolder) + PresetPaths::storedSeparator + preset.name + PresetPaths::fileExtension;
}

bool writeAll (const std::vector<Preset>& presets, const juce::File& presetFolder, juce::String& error)
{
    const PresetStorage storage (presetFolder);

    for (const auto& preset : presets)
    {
        // A fresh processor per preset: the document holds exactly the table's values.
        VireldoTZ7351AudioProcessor processor;
        OfflineRenderer::applySettings (processor, preset.settings);

        // Stops at the first preset that fails; those already written stay in the folder.
        if (! storage.save (processor, storedPathOf (preset)))
        {
            error = "cannot write \"" + storage.resolve (storedPathOf (preset)).getFullPathName() + "\"";
            return false;
        }
    }

    return true;
}

namespace
{
    juce::String ttlString (const juce::String& text)
    {
        // Backslashes go first. The other way round, the backslash put before a quote would itself
        // be doubled and the quote would end the string.
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
    }

    /** The shortest decimal that reads back as the same float, with a point (as the plug-in's dsp.ttl). */
    juce::String ttlNumber (float value)
    {
        char text[32] {};
        // Nine significant digits are enough to restore any float, so the last try always fits.
        // 0.5 stops at six digits, while a third needs eight: 0.33333334.
        for (int digits = 6; digits <= 9; ++digits)
            if (std::snprintf (text, sizeof (text), "%.*g", digits, (double) value) > 0 && std::strtof (text, nullptr) == value)
                break;

        const juce::String result (text);
        // A whole number such as 3 becomes 3.0, so that Turtle does not read it as an integer. A
        // text with an exponent is left as it is.
        return result.containsAnyOf (".e") ? result : result + ".0";
    }

    /** The preset's resource: the plug-in's URI and a word made of its name ("Subtle Doubling" ->
        ":preset-subtle-doubling"), stable as long as the name is. */
    juce::String lv2PresetUri (const juce::String& pluginUri, const Preset& preset)
    {
        juce::String word;
        // Each character other than an ASCII letter or digit becomes one dash, without merging: "A
        // & B" gives a---b. Different names can thus share a word, which writeLv2Presets checks
        // for.
        for (auto c : preset.name.toLowerCase())
            word << (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c) : "-");

        return pluginUri + ":preset-" + word;
    }
}

bool writeLv2Presets (const std::vector<Preset>& presets, const juce::String& pluginUri,
                      const juce::File& bundle, juce::String& error)
{
    const auto prefixes = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                          "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                          "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n\n";
    // Both texts are completed in memory before any file is touched, so a clash of URIs leaves the
    // bundle as it was. The manifest text repeats the prefixes, which Turtle allows, and so does
    // not depend on those declared above it.
    juce::String ttl (prefixes), manifest ("\n# The factory presets (tools/presets)\n");
    manifest << prefixes;
    std::set<juce::String> uris;

    for (const auto& preset : presets)
    {
        const auto uri = lv2PresetUri (pluginUri, preset);
        if (! uris.insert (uri).second)
        {
            error = "two presets share the LV2 preset URI " + uri;
            return false;
        }

        // The manifest only names the preset and points to presets.ttl, where a host finds the
        // values once it needs them.
        manifest << "<" << uri << ">\n"
                    "\ta pset:Preset ;\n"
                    "\tlv2:appliesTo <" << pluginUri << "> ;\n"
                    "\trdfs:label " << ttlString (preset.name) << " ;\n"
                    "\trdfs:seeAlso <presets.ttl> .\n\n";

        ttl << "<" << uri << ">\n"
               "\ta pset:Preset ;\n"
               "\tlv2:appliesTo <" << pluginUri << "> ;\n"
               "\trdfs:label " << ttlString (preset.name) << " ;\n"
               "\trdfs:comment " << ttlString (preset.description) << " ;\n"
               "\tlv2:port ";

        // Every port is one bracketed node in a comma-separated list; the full stop after the loop
        // ends the whole statement. toPort converts the stored setting to the port's own units.
        for (int i = 0; i < ParameterTable::count; ++i)
            ttl << (i == 0 ? "[\n" : " , [\n")
                << "\t\tlv2:symbol " << ttlString (ControlPorts::describe (i).symbol) << " ;\n"
                << "\t\tpset:value " << ttlNumber (ControlPorts::toPort (i, preset.settings.values[(size_t) i])) << "\n\t]";

        ttl << " .\n\n";
    }

    const auto manifestFile = bundle.getChildFile ("manifest.ttl");
    // Tested before anything is written, so a wrong folder does not end up with a lone
    // presets.ttl.
    if (! manifestFile.existsAsFile())
    {
        error = "no manifest.ttl in " + bundle.getFullPathName();
        return false;
    }

    // The order matters: the manifest is extended only once presets.ttl is written, so it never
    // points to a file that failed.
    if (! bundle.getChildFile ("presets.ttl").replaceWithText (ttl, false, false, "\n")
        || ! manifestFile.appendText (manifest, false, false, "\n"))
    {
        error = "cannot write the presets into " + bundle.getFullPathName();
        return false;
    }

    return true;
}

juce::String markdownTable (const std::vector<Preset>& presets)
{
    using P = ParameterTable::Index;
    // Indexed by modelIndexFor, so the order must follow the model indices.
    const char* const modelNames[] { "1 Ensemble", "2 Dimension", "3 Tribunal" };
    // Shows a setting on a scale of ten with at most one decimal: 0.25 gives 2.5 and 0.5 gives 5.
    // Zeros are trimmed before the point, so 1.0 goes from 10.0 to 10. and then to 10, keeping its
    // own zero.
    const auto knob = [] (float value) { return juce::String (value * 10.0f, 1).trimCharactersAtEnd ("0").trimCharactersAtEnd ("."); };

    juce::String table;
    table << "| Preset | Type | Rate | Depth | Mix | Level | Stereo | Character |\n"
          // Dashes set the relative column widths when a row is longer than a line.
          << "|:---------------|:----------|:---------|-------:|-----:|-------:|:-------|:--------------------------------|\n";

    for (const auto& preset : presets)
    {
        const auto& v = preset.settings.values;
        // With sync on, the rate is shown as a note value taken from rateSync; otherwise as a
        // frequency taken from rate.
        const auto rate = ParameterTable::isOn (v[P::sync])
                              ? juce::String ("sync ") + TempoSync::noteText (TempoSync::noteIndex (v[P::rateSync]))
                              : juce::String (TempoSync::freeRateHz (v[P::rate]), 2) + " Hz";

        table << "| " << preset.name << " | " << modelNames[ParameterTable::modelIndexFor (v[P::chorusType])]
              << " | " << rate << " | " << knob (v[P::depth]) << " | " << knob (v[P::mix]) << " | " << knob (v[P::level])
              << " | " << (ParameterTable::isOn (v[P::stereo]) ? "on" : "off") << " | " << preset.description << " |\n";
    }

    return table;
}
}

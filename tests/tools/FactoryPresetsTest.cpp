/*
 * Takes the shipped preset table through its whole path: parseTable turns the CSV into presets,
 * writeAll turns those into files in a scratch folder, and PresetStorage loads each file into a
 * processor whose parameters are compared with the table. The path from storedPathOf links writing
 * and loading, so both must agree on it. A second test feeds small tables to parseTable alone and
 * checks the refusals and the quoting rules.
 */
#include "FactoryPresets.h"

#include "plugin/PatchTestSupport.h"
#include "plugin/PresetStorage.h"

#include <gtest/gtest.h>

#include <set>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    using P = ParameterTable::Index;

    // A failed parse is recorded but does not stop the caller, which gets whatever the vector
    // holds; check its size before using it.
    std::vector<FactoryPresets::Preset> factoryTable()
    {
        const auto table = juce::File (VIRELDO_SOURCE_DIR).getChildFile ("resources/presets/factory.csv");
        std::vector<FactoryPresets::Preset> presets;
        juce::String error;
        EXPECT_TRUE (FactoryPresets::parseTable (table.loadFileAsString(), presets, error)) << error;
        return presets;
    }
}

TEST (FactoryPresets, EveryPresetIsWrittenAndLoadsWithTheTablesValues)
{
    const auto presets = factoryTable();
    ASSERT_GE (presets.size(), 10u);

    ScratchFolder scratch;
    juce::String error;
    ASSERT_TRUE (FactoryPresets::writeAll (presets, scratch.folder, error)) << error;

    EXPECT_EQ (scratch.folder.getChildFile ("Factory").findChildFiles (juce::File::findFiles, false, "*.tzpr").size(),
               (int) presets.size());

    std::set<int> models;
    const PresetStorage storage (scratch.folder);

    for (const auto& preset : presets)
    {
        // A new processor for each preset, so a value left by the preset before cannot hide one
        // that the file fails to set.
        VireldoTZ7351AudioProcessor processor;
        processor.setActivePresetPath (FactoryPresets::storedPathOf (preset));
        ASSERT_EQ (storage.load (processor, FactoryPresets::storedPathOf (preset)), PatchResult::presetLoaded) << preset.name;

        // Values stored with five decimals are off by at most 0.000005, which this tolerance still
        // accepts.
        for (int i = 0; i < ParameterTable::count; ++i)
            EXPECT_NEAR (processor.getParameter (i), preset.settings.values[(size_t) i], 1.0e-5f) << preset.name << " " << ParameterTable::nameOf (i);

        EXPECT_EQ (processor.getProgramName (0), preset.name);
        EXPECT_TRUE (preset.description.isNotEmpty()) << preset.name;
        models.insert (ParameterTable::modelIndexFor (preset.settings.values[P::chorusType]));
    }

    EXPECT_EQ (models.size(), 3u) << "presets for each of the three models";
}

TEST (FactoryPresets, ATableItCannotUseIsRefusedWithTheLine)
{
    struct Row { const char* table; const char* message; };
    const Row rows[] {
        { "name,type\nA,4\n",                  "line 2: type \"4\" is not one of 1, 2 or 3" },
        { "# comment\nname,colour\nA,red\n",   "line 2: unknown column \"colour\"" },
        { "name,depth\nA,3\nB\n",              "line 3: 1 fields where the header has 2" },
        { "name,depth\nA,3\na,4\n",            "line 3: the name \"a\" is used twice" },
        { "name,depth\nA/B,3\n",               "cannot be a file name" },
        { "type,depth\n1,3\n",                 "no \"name\" column" },
        { "name,depth\n",                      "holds no presets" },
    };

    for (const auto& row : rows)
    {
        std::vector<FactoryPresets::Preset> presets;
        juce::String error;
        EXPECT_FALSE (FactoryPresets::parseTable (row.table, presets, error)) << row.table;
        EXPECT_TRUE (error.contains (row.message)) << row.table << "\n  said: " << error;
    }

    std::vector<FactoryPresets::Preset> presets;
    juce::String error;
    // Inside quotes a comma belongs to the field and a doubled quote stands for one. A note in the
    // sync column also switches sync on, hence the 1 expected below.
    ASSERT_TRUE (FactoryPresets::parseTable ("name,sync,description\n\"Slow Deep\",2/1,\"says \"\"hi\"\", twice\"\n", presets, error)) << error;
    EXPECT_EQ (presets[0].name, "Slow Deep");
    EXPECT_EQ (presets[0].description, "says \"hi\", twice");
    EXPECT_EQ (presets[0].settings.values[P::sync], 1.0f);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

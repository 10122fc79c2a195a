/*
 * Saves and loads single presets and compares them with what the processor holds. A preset carries
 * the values of one channel, the active one of the current program, so the tests select program
 * and channel first and then save, apply or compare. Loading returns a PatchResult code, and the
 * tests check it together with the live values, the whole state or the notifications a host
 * receives, because a refused preset must leave everything as it was.
 */
#include "PatchTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

namespace
{
    using P = ParameterTable::Index;

    // Each value differs from its default, so a value that was not applied shows up. Stepped
    // parameters are stored as step numbers: chorusType 2 is the last of steps 0 to 2 and reads as
    // 1.0, and rateSync 9 of 18 reads as 0.5.
    const juce::String allValues = "<Value property=\"onBypass\" type=\"boolean\">false</Value>"
                                 + valueElement ("chorusType", "2") + valueElement ("rate", "0.70000")
                                 + valueElement ("rateSync", "9") + valueElement ("depth", "0.80000")
                                 + valueElement ("mix", "0.10000") + valueElement ("level", "0.90000")
                                 + "<Value property=\"stereo\" type=\"boolean\">true</Value>"
                                 + "<Value property=\"sync\" type=\"boolean\">true</Value>";

    // Reads the current program's active channel, in parameter index order.
    std::array<float, ParameterTable::count> liveValues (VireldoTZ7351AudioProcessor& processor)
    {
        std::array<float, ParameterTable::count> v {};
        for (int i = 0; i < ParameterTable::count; ++i)
            v[(size_t) i] = processor.getParameter (i);
        return v;
    }

    // Text that does not parse reaches differsFromPatch as a null pointer, which counts as no
    // difference.
    bool differs (VireldoTZ7351AudioProcessor& processor, const juce::String& text)
    {
        return processor.differsFromPatch (juce::parseXML (text).release());
    }

    // The root starts with an arbitrary tag that does not last: a patch with a foreign root is
    // never reported as different, yet saved presets are expected to be. Passing true asks for the
    // preset form, with the values directly under Properties.
    juce::String savedPreset (VireldoTZ7351AudioProcessor& processor)
    {
        juce::XmlElement root ("x");
        processor.fillPatchXml (root, true);
        return PatchDocument::presetFileText (root);
    }
}

TEST (PatchPreset, DefaultPresetFileMatchesTheGoldenFile)
{
    TestProcessor processor;
    ScratchFolder scratch;
    PresetStorage storage (scratch.folder);

    // The file is compared as a whole, so layout and number format count as well as the values.
    ASSERT_TRUE (storage.save (processor, "Defaults.tzpr"));
    EXPECT_EQ (scratch.folder.getChildFile ("Defaults.tzpr").loadFileAsString(), testDataText ("DefaultPreset.tzpr"));
}

TEST (PatchPreset, PresetHoldsTheActiveChannelOfTheCurrentProgram)
{
    TestProcessor processor;
    // Neither program 6 nor channel B is selected in a fresh processor, so a preset taken from a
    // fixed slot would show the defaults instead of the two values set here.
    processor.setCurrentProgram (6);
    processor.setActiveChannel (1);
    processor.setParameter (P::depth, 0.654321f);
    processor.setParameter (P::chorusType, 0.3f);

    const auto xml = juce::parseXML (savedPreset (processor));
    ASSERT_NE (xml, nullptr);
    const auto* properties = xml->getChildByName ("Properties");
    ASSERT_NE (properties, nullptr);
    EXPECT_EQ (properties->getNumAttributes(), 3);
    EXPECT_EQ (properties->getNumChildElements(), 9);
    // Child elements follow the parameter index. Depth 0.654321 is cut to five decimals, and
    // chorusType 0.3 is held as 0.5, which is step 1.
    EXPECT_EQ (properties->getChildElement (P::depth)->getAllSubText(), "0.65432");
    EXPECT_EQ (properties->getChildElement (P::chorusType)->getAllSubText(), "1");
    // Preset elements belong to the state of a whole processor, not to a preset file.
    EXPECT_EQ (xml->getChildByName ("Preset"), nullptr);
}

TEST (PatchPreset, ResultCodesAndWhatEachApplies)
{
    struct Row
    {
        const char* what;
        juce::String text;
        int result;
        bool applied;
    };

    // A newer version is reported but its values are still applied, while a foreign product or an
    // unreadable document applies nothing. The root tag matches in any capitals, the product
    // identifier only in its own.
    const Row rows[] {
        { "this product's preset",         presetText (allValues),                                          PatchResult::presetLoaded, true },
        { "an older version",              presetText (allValues, "audio.orvane.VireldoTZ7351", "0.9"),     PatchResult::presetLoaded, true },
        { "a newer version",               presetText (allValues, "audio.orvane.VireldoTZ7351", "1.1"),     PatchResult::newerVersion, true },
        { "root tag in other capitals",    presetText (allValues, "audio.orvane.VireldoTZ7351", "1.0", "ORVANEPATCH"), PatchResult::presetLoaded, true },
        { "a version with an exponent of eleven digits", presetText (allValues, "audio.orvane.VireldoTZ7351", "1e11111111111"), PatchResult::newerVersion, true },
        { "another product",               presetText (allValues, "audio.orvane.Other"),                    PatchResult::otherProduct, false },
        { "product identifier in other capitals", presetText (allValues, "AUDIO.ORVANE.VIRELDOTZ7351"),     PatchResult::otherProduct, false },
        { "another root",                  presetText (allValues, "audio.orvane.VireldoTZ7351", "1.0", "otherPatch"), PatchResult::notAPatch, false },
        { "no Properties",                 "<orvanePatch version=\"1.0\"><DeviceName>Vireldo TZ7351</DeviceName></orvanePatch>", PatchResult::notAPatch, false },
        { "not XML",                       "Vireldo TZ7351 preset",                                         PatchResult::notAPatch, false },
        { "truncated",                     presetText (allValues).dropLastCharacters (40),                  PatchResult::notAPatch, false },
    };

    // One load into a separate processor supplies the expected values, so the rows can be compared
    // exactly without repeating how each text is converted.
    TestProcessor reference;
    ASSERT_EQ (applyPresetText (reference, presetText (allValues)), PatchResult::presetLoaded);
    const auto loaded = liveValues (reference);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TestProcessor processor;
        // The whole state is kept, not just the live values, so a refused preset that touched
        // another program, channel or path would be noticed.
        const auto before = stateOf (processor);

        EXPECT_EQ (applyPresetText (processor, row.text), row.result);

        if (row.applied)
            EXPECT_EQ (liveValues (processor), loaded);
        else
            EXPECT_EQ (stateOf (processor), before);
    }

    TestProcessor processor;
    EXPECT_EQ (processor.readPatchXml (nullptr, true), PatchResult::notAPatch);
}

TEST (PatchPreset, AppliesToTheActiveChannelAndTellsTheHostOfEachValue)
{
    TestProcessor processor;
    processor.setCurrentProgram (2);
    processor.setActiveChannel (1);
    processor.setActivePresetPath ("Keep\\This.tzpr");
    // Attached after the selections above, so that it records only what the load itself sends.
    HostNotifications host (processor);

    ASSERT_EQ (applyPresetText (processor, presetText (valueElement ("depth", "0.45678"))), PatchResult::presetLoaded);

    // Only depth changes, on channel B of program 2; the path is the caller's business.
    auto expected = std::array<float, ParameterTable::count> {};
    // Values the preset does not mention stay as they were, which in a fresh processor means the
    // defaults.
    for (int i = 0; i < ParameterTable::count; ++i)
        expected[(size_t) i] = ParameterTable::defaultOf (i);
    expected[P::depth] = 0.45678f;

    EXPECT_EQ (liveValues (processor), expected);
    EXPECT_EQ (processor.getParameterText (P::depth), "4.57");
    // The eight values missing from the preset cause no notification, so depth is the only entry.
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].first, P::depth);
    EXPECT_FLOAT_EQ (host.changes[0].second, 0.45678f);
    EXPECT_EQ (processor.getActivePresetPath(), "Keep\\This.tzpr");

    // Channel A of the same program must still hold its default, since the load went to channel B.
    processor.setActiveChannel (0);
    EXPECT_FLOAT_EQ (processor.getParameter (P::depth), ParameterTable::defaultOf (P::depth));
}

TEST (PatchPreset, OutOfRangeValuesAreBroughtIntoRangeBeforeTheyReachTheHost)
{
    TestProcessor processor;
    HostNotifications host (processor);

    // Depth 7 is clamped to 1, chorusType -2 to 0, and mix, being no number at all, takes its
    // default of 0.5.
    applyPresetText (processor, presetText (valueElement ("depth", "7") + valueElement ("mix", "nan") + valueElement ("chorusType", "-2")));

    EXPECT_FLOAT_EQ (processor.getParameter (P::depth), 1.0f);
    EXPECT_FLOAT_EQ (processor.getParameter (P::mix), 0.5f);
    EXPECT_FLOAT_EQ (processor.getParameter (P::chorusType), 0.0f);
    // The host must hear the corrected value, not the one in the text, or its display would
    // disagree with what the processor holds.
    for (const auto& [index, value] : host.changes)
        EXPECT_FLOAT_EQ (value, processor.getParameter (index)) << ParameterTable::nameOf (index);
}

TEST (PatchPreset, ExponentsOfAnyLengthReadAsTheSizeTheyMean)
{
    // The framework's number reader overflows on exponents of ten digits or more.
    const std::pair<const char*, float> rows[] {
        { "1e11111111111", 1.0f }, { "-1e11111111111", 0.0f }, { "1e-11111111111", 0.0f },
        { "5e-0000000000000000000001", 0.5f }, { "0.25E+00", 0.25f },
    };

    for (const auto& [text, expected] : rows)
    {
        SCOPED_TRACE (text);
        TestProcessor processor;
        // No row expects 0.7, so a value that was skipped cannot pass for one that was read.
        processor.setParameter (P::depth, 0.7f);
        applyPresetText (processor, presetText (valueElement ("depth", text)));
        EXPECT_FLOAT_EQ (processor.getParameter (P::depth), expected);
    }
}

TEST (PatchPreset, DiffersFromPatchComparesTheStoredStepsWithTheLiveValues)
{
    struct Row
    {
        const char* what;
        std::function<void (VireldoTZ7351AudioProcessor&)> beforeSaving, afterSaving;
        bool differs;
    };

    // The returned lambda captures index and value by copy, because it runs long after this call
    // has returned.
    const auto set = [] (int index, float value) { return [=] (VireldoTZ7351AudioProcessor& p) { p.setParameter (index, value); }; };
    const auto nothing = [] (VireldoTZ7351AudioProcessor&) {};

    // Both sides are compared as they would be stored. Depth 0.200004 is written as 0.20000, the
    // same text as the default 0.2, so it does not differ, while 0.21 does. A rateSync of 0.2 is
    // 3.6 rows, held as row 4 before and after saving.
    const Row rows[] {
        { "just saved defaults",                  nothing,                      nothing,                    false },
        { "depth moved by 0.01",                  nothing,                      set (P::depth, 0.21f),      true },
        { "depth moved by less than 1e-5",        nothing,                      set (P::depth, 0.200004f),  false },
        { "chorusType 0.3 held on its model",     set (P::chorusType, 0.3f),    nothing,                    false },
        { "chorusType 0.5 survives the step",     set (P::chorusType, 0.5f),    nothing,                    false },
        { "rateSync held on its note row",        set (P::rateSync, 0.2f),      nothing,                    false },
        { "chorusType moved to another model",    nothing,                      set (P::chorusType, 0.7f),  true },
        { "a switch counts as on above 0",        set (P::stereo, 0.4f),        nothing,                    false },
        { "a switch turned off",                  nothing,                      set (P::onBypass, 0.0f),    true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TestProcessor processor;
        row.beforeSaving (processor);
        // The preset must be taken between the two steps, so that only afterSaving can cause a
        // difference.
        const auto saved = savedPreset (processor);
        row.afterSaving (processor);

        EXPECT_EQ (differs (processor, saved), row.differs);

        if (row.differs)
        {
            applyPresetText (processor, saved);   // loading it makes the live values the stored steps
            EXPECT_FALSE (differs (processor, saved));
        }
    }

    TestProcessor processor;
    // A document that is not a patch has nothing to compare and so does not differ, even with
    // depth 0.9 against 0.2.
    EXPECT_FALSE (differs (processor, presetText (valueElement ("depth", "0.9"), "audio.orvane.VireldoTZ7351", "1.0", "otherPatch")));
    EXPECT_TRUE (differs (processor, presetText (valueElement ("depth", "0.9"), "audio.orvane.Other")));   // the product is not compared
    EXPECT_FALSE (processor.differsFromPatch (nullptr));
}

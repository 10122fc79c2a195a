/*
 * Checks, against real files in a scratch folder, how preset paths are translated and resolved and
 * how presets are saved, loaded and refused. PresetFolder gives its tests one storage rooted in
 * "Presets" with a sibling folder "Elsewhere" outside it, so a path that escapes would find a
 * loadable preset and show up at once. Tests of refusal take a snapshot of the processor state
 * first and compare it afterwards, which proves that nothing was applied. Tests of saving load the
 * file into a second processor, so that the values can only have come from disk.
 */
#include "PatchTestSupport.h"

#include <gtest/gtest.h>

#include "support/SymbolicLinks.h"

namespace
{
    using P = ParameterTable::Index;

    /** A preset folder with one preset in a subfolder, and a folder outside it holding a
        perfectly good preset that must never be reached through a stored path. */
    class PresetFolder : public ::testing::Test
    {
    protected:
        // Depth differs between the two files, 0.6 inside and 0.9 outside, so a loaded value tells
        // which one was read.
        void SetUp() override
        {
            outside.createDirectory();
            presets.getChildFile ("Pads").createDirectory();

            ASSERT_TRUE (presets.getChildFile ("Pads/Warm.tzpr").replaceWithText (presetText (valueElement ("depth", "0.60000"))));
            ASSERT_TRUE (outside.getChildFile ("Secret.tzpr").replaceWithText (presetText (valueElement ("depth", "0.90000"))));
        }

        // The link is made at `name` inside the preset folder and may lead anywhere, even to a
        // file that does not exist.
        bool link (const juce::String& name, const juce::File& target) const
        {
            return makeSymbolicLink (target, presets.getChildFile (name));
        }

        // Counts folders as well as files and does not descend through links, so a leftover under
        // an unexpected name still changes the size.
        juce::Array<juce::File> everythingIn (const juce::File& folder) const
        {
            return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no);
        }

        // Must stay the first member: the paths below are built from it, and since members are
        // destroyed in reverse order, the folder is deleted last.
        ScratchFolder scratch;
        const juce::File presets = scratch.folder.getChildFile ("Presets");
        const juce::File outside = scratch.folder.getChildFile ("Elsewhere");
        const PresetStorage storage { presets };
    };
}

//==============================================================================
TEST (PresetPaths, PresetFolderIsBelowTheUsersDocuments)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (PresetPaths::defaultFolder(), documents.getChildFile ("Orvane").getChildFile ("Presets").getChildFile ("VireldoTZ7351"));
    EXPECT_EQ (PresetStorage().getFolder(), PresetPaths::defaultFolder());
}

TEST (PresetPaths, NamesAndSeparators)
{
    // Either slash ends a folder part, and only the last extension of the final part is cut:
    // "Old.Lead.tzpr" keeps "Old.Lead", while the dot in "Bank.v2" belongs to a folder and is
    // dropped with it.
    const std::pair<const char*, const char*> names[] {
        { "Init.tzpr", "Init" }, { "Pads\\My Sound.tzpr", "My Sound" }, { "Pads/NoDot", "NoDot" },
        { "Bank.v2\\Lead", "Lead" }, { "Old.Lead.tzpr", "Old.Lead" }, { "", "" },
    };

    for (const auto& [stored, name] : names)
        EXPECT_EQ (PresetPaths::displayName (stored), name) << stored;

    const auto separator = juce::File::getSeparatorString();
    // Both directions accept mixed separators; the stored form uses backslashes on every platform,
    // so a path saved on one system can be read on another.
    EXPECT_EQ (PresetPaths::toNative ("A\\B/C.tzpr"), "A" + separator + "B" + separator + "C.tzpr");
    EXPECT_EQ (PresetPaths::toStored ("A/B\\C.tzpr"), "A\\B\\C.tzpr");
}

//==============================================================================
TEST_F (PresetFolder, StoredPathsResolveInsideTheFolderOrNotAtAll)
{
    const auto full = presets.getFullPathName();
    // A null second entry means refused. "New\Not Yet.tzpr" has to resolve although nothing exists
    // there, because saving a new preset needs the path first. Doubled separators count as one,
    // and an absolute path is accepted only when it leads below the folder, with either kind of
    // slash.
    const std::pair<juce::String, const char*> rows[] {
        { "Pads\\Warm.tzpr",                     "Pads/Warm.tzpr" },
        { "Pads/Warm.tzpr",                      "Pads/Warm.tzpr" },
        { "Pads\\\\Warm.tzpr",                   "Pads/Warm.tzpr" },
        { "New\\Not Yet.tzpr",                   "New/Not Yet.tzpr" },
        { full + "/Pads/Warm.tzpr",              "Pads/Warm.tzpr" },
        { full.replace ("/", "\\") + "\\Pads\\Warm.tzpr", "Pads/Warm.tzpr" },
        { "..\\Elsewhere\\Secret.tzpr",          nullptr },
        { "Pads\\..\\..\\Elsewhere\\Secret.tzpr", nullptr },
        { "Pads\\..\\Init.tzpr",                 nullptr },   // ".." is refused even where it would stay inside
        { full + "/../Elsewhere/Secret.tzpr",    nullptr },
        { full + "-other/Secret.tzpr",           nullptr },   // a sibling sharing the folder's name as a prefix
        { outside.getChildFile ("Secret.tzpr").getFullPathName(), nullptr },
        { "\\Elsewhere\\Secret.tzpr",            nullptr },
        { "C:\\Windows\\win.ini",                nullptr },
        { "\\\\server\\share\\x.tzpr",           nullptr },
        { "~/Secret.tzpr",                       nullptr },
        { "",                                    nullptr },
        { "\\",                                  nullptr },
    };

    for (const auto& [stored, expected] : rows)
    {
        SCOPED_TRACE (stored);
        // Refusal is reported as an empty File, so callers can tell it from a path whose file is
        // merely missing.
        EXPECT_EQ (storage.resolve (stored), expected != nullptr ? presets.getChildFile (expected) : juce::File());
    }
}

TEST_F (PresetFolder, SymbolicLinksCountOnlyWhenTheyPointInside)
{
    // Read before any link exists, to show at the end that the attempted saves did not write
    // through to it.
    const auto secret = outside.getChildFile ("Secret.tzpr").loadFileAsString();
    // The first link finds out whether the system permits links at all; once it has worked, a
    // failure of the later ones is a real error.
    if (! link ("Out", outside))
        GTEST_SKIP() << VIRELDO_SKIP_WITHOUT_SYMBOLIC_LINKS;
    ASSERT_TRUE (link ("Leak.tzpr", outside.getChildFile ("Secret.tzpr")));
    ASSERT_TRUE (link ("Dangling.tzpr", outside.getChildFile ("Missing.tzpr")));
    ASSERT_TRUE (link ("In", presets.getChildFile ("Pads")));
    ASSERT_TRUE (link ("Alias.tzpr", presets.getChildFile ("Pads/Warm.tzpr")));

    // "Out\New.tzpr" and "Dangling.tzpr" lead to files that do not exist, so a check that looks
    // only at existing targets would let a save create them outside.
    for (const auto* refused : { "Out\\Secret.tzpr", "Out\\New.tzpr", "Leak.tzpr", "Dangling.tzpr" })
    {
        SCOPED_TRACE (refused);
        EXPECT_EQ (storage.resolve (refused), juce::File());

        TestProcessor processor;
        const auto before = stateOf (processor);
        EXPECT_EQ (storage.load (processor, refused), PatchResult::notAPatch);
        EXPECT_FALSE (storage.save (processor, refused));
        EXPECT_EQ (stateOf (processor), before);
    }

    // The saves above would have created these two through the folder link and the dangling link.
    EXPECT_FALSE (outside.getChildFile ("New.tzpr").exists());
    EXPECT_FALSE (outside.getChildFile ("Missing.tzpr").exists());
    EXPECT_EQ (outside.getChildFile ("Secret.tzpr").loadFileAsString(), secret);

    for (const auto* allowed : { "In\\Warm.tzpr", "Alias.tzpr" })
    {
        SCOPED_TRACE (allowed);
        TestProcessor processor;
        EXPECT_EQ (storage.load (processor, allowed), PatchResult::presetLoaded);
        EXPECT_FLOAT_EQ (processor.getParameter (P::depth), 0.6f);
    }
}

TEST_F (PresetFolder, RefusedPathAppliesNothingAndKeepsTheStoredText)
{
    TestProcessor processor;
    const juce::String stored ("..\\Elsewhere\\Secret.tzpr");
    processor.setActivePresetPath (stored);
    const auto before = stateOf (processor);

    EXPECT_EQ (storage.load (processor, processor.getActivePresetPath()), PatchResult::notAPatch);
    EXPECT_FALSE (storage.resolve (stored).existsAsFile());   // "Save Preset" finds nothing to overwrite
    // A preset that cannot be read counts as not different.
    EXPECT_FALSE (storage.differsFromLiveValues (processor, stored));

    EXPECT_EQ (stateOf (processor), before);
    EXPECT_EQ (processor.getActivePresetPath(), stored);
    // The program name still comes from the last part of the refused path, without its extension.
    EXPECT_EQ (processor.getProgramName (0), "Secret");
}

//==============================================================================
TEST_F (PresetFolder, SavedPresetLoadsBackFromASubfolderCreatedForIt)
{
    TestProcessor source;
    source.setParameter (P::depth, 0.33333f);
    source.setParameter (P::chorusType, 1.0f);
    source.setParameter (P::stereo, 1.0f);

    ASSERT_TRUE (storage.save (source, "Leads\\Bright\\Lead 1.tzpr"));
    const auto file = presets.getChildFile ("Leads/Bright/Lead 1.tzpr");
    ASSERT_TRUE (file.existsAsFile());
    // A file outside the folder has no stored path and yields an empty string.
    EXPECT_EQ (storage.storedPathOf (file), "Leads\\Bright\\Lead 1.tzpr");
    EXPECT_EQ (storage.storedPathOf (outside.getChildFile ("Secret.tzpr")), "");

    TestProcessor target;
    EXPECT_TRUE (storage.differsFromLiveValues (target, "Leads\\Bright\\Lead 1.tzpr"));
    EXPECT_EQ (storage.load (target, "Leads/Bright/Lead 1.tzpr"), PatchResult::presetLoaded);
    EXPECT_FALSE (storage.differsFromLiveValues (target, "Leads\\Bright\\Lead 1.tzpr"));
    // Compares all parameters, so ones left untouched in the source must survive the trip too, and
    // the text must carry enough digits to restore 0.33333 within float tolerance.
    for (int i = 0; i < ParameterTable::count; ++i)
        EXPECT_FLOAT_EQ (target.getParameter (i), source.getParameter (i)) << ParameterTable::nameOf (i);
}

TEST_F (PresetFolder, FilesThatAreNoPresetsApplyNothing)
{
    presets.getChildFile ("Folder.tzpr").createDirectory();
    presets.getChildFile ("Empty.tzpr").create();
    // The last 30 characters are both closing tags (13 + 14) and "ue>", so the depth of 0.9 is
    // there in full but the document ends in "</Val".
    presets.getChildFile ("Truncated.tzpr").replaceWithText (presetText (valueElement ("depth", "0.9")).dropLastCharacters (30));
    presets.getChildFile ("Other.tzpr").replaceWithText (presetText (valueElement ("depth", "0.9"), "audio.orvane.Other"));
    // The length is given explicitly because the data starts with a zero byte.
    presets.getChildFile ("Binary.tzpr").replaceWithData ("\x00\xff\xfe<", 4);
    presets.getChildFile ("Utf16.tzpr").replaceWithText (presetText (valueElement ("depth", "0.9")), true, true, "\n");
    // The spaces alone use up the size limit, so the document after them takes the file over it.
    presets.getChildFile ("Huge.tzpr").replaceWithText (juce::String::repeatedString (" ", (int) PatchDocument::maxTextBytes)
                                                        + presetText (valueElement ("depth", "0.9")));

    // Only the well-formed document with a foreign product ID gets its own result.
    const std::pair<const char*, int> rows[] {
        { "Missing.tzpr", PatchResult::notAPatch }, { "Folder.tzpr", PatchResult::notAPatch },
        { "Empty.tzpr", PatchResult::notAPatch },   { "Truncated.tzpr", PatchResult::notAPatch },
        { "Binary.tzpr", PatchResult::notAPatch },  { "Utf16.tzpr", PatchResult::notAPatch },
        { "Huge.tzpr", PatchResult::notAPatch },    { "Other.tzpr", PatchResult::otherProduct },
    };

    TestProcessor processor;
    const auto before = stateOf (processor);

    for (const auto& [name, result] : rows)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (storage.load (processor, name), result);
        EXPECT_EQ (stateOf (processor), before);
    }

    // A folder already has this name, so the save has to fail.
    EXPECT_FALSE (storage.save (processor, "Folder.tzpr"));
}

TEST_F (PresetFolder, FileWithAByteOrderMarkLoads)
{
    juce::MemoryBlock content ("\xef\xbb\xbf", 3);
    // The temporary strings live until append returns, and append copies their bytes; the closing
    // zero is not included.
    content.append (presetText (valueElement ("depth", "0.75")).toRawUTF8(), presetText (valueElement ("depth", "0.75")).getNumBytesAsUTF8());
    presets.getChildFile ("Bom.tzpr").replaceWithData (content.getData(), content.getSize());

    TestProcessor processor;
    EXPECT_EQ (storage.load (processor, "Bom.tzpr"), PatchResult::presetLoaded);
    EXPECT_FLOAT_EQ (processor.getParameter (P::depth), 0.75f);
}

//==============================================================================
TEST_F (PresetFolder, InterruptedWriteLeavesTheOldFileIntact)
{
    const auto target = presets.getChildFile ("Pads/Warm.tzpr");
    const auto original = target.loadFileAsString();
    const auto filesBefore = everythingIn (presets).size();

    // The content stops half-way, as when the disk fills up or the host dies mid-write.
    const bool written = replaceFileAtomically (target, [] (juce::OutputStream& out)
    {
        // Returning false reports the failed write, which must leave the target untouched even
        // though some text has already gone out.
        out.writeText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orvanePatch", false, false, nullptr);
        return false;
    });

    EXPECT_FALSE (written);
    EXPECT_EQ (target.loadFileAsString(), original);
    EXPECT_EQ (everythingIn (presets).size(), filesBefore);   // no temporary file left behind

    // The writer succeeds here, so the failure comes from the missing folder: unlike storage.save,
    // this function does not create it.
    EXPECT_FALSE (replaceFileAtomically (presets.getChildFile ("No Such Folder/x.tzpr"),
                                         [] (juce::OutputStream&) { return true; }));
}

TEST_F (PresetFolder, SavingOverAPresetReplacesItWhole)
{
    TestProcessor processor;
    processor.setParameter (P::depth, 0.125f);
    const auto filesBefore = everythingIn (presets).size();

    ASSERT_TRUE (storage.save (processor, "Pads\\Warm.tzpr"));

    TestProcessor check;
    EXPECT_EQ (storage.load (check, "Pads\\Warm.tzpr"), PatchResult::presetLoaded);
    EXPECT_FLOAT_EQ (check.getParameter (P::depth), 0.125f);
    // An unchanged count means the file was replaced in place, with no backup or temporary file
    // beside it.
    EXPECT_EQ (everythingIn (presets).size(), filesBefore);
}

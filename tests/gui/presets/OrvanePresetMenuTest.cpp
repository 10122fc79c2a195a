#include "PresetTestSupport.h"

#include "support/SymbolicLinks.h"

namespace
{
    using namespace PresetTest;
    using P = ParameterTable::Index;

    struct PresetMenu : PresetFolderFixture
    {
        PresetMenu()
        {
            writePreset ("a.tzpr", "0.60000");
            writePreset ("S\\c.tzpr", "0.70000");
        }
    };
}

//==============================================================================
TEST_F (PresetMenu, MissingCurrentFileIsShownAsModified)
{
    menu.setCurrentItem ("Init.tzpr");
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_TRUE (menu.isModified());

    menu.setCurrentItem ("a.tzpr");
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());
}

TEST_F (PresetMenu, OneMarkHoweverManyChangesAndLoadingRemovesIt)
{
    menu.setCurrentItem ("a.tzpr");

    for (int i = 0; i < 3; ++i)
        menu.markModified();

    EXPECT_EQ (menu.getText(), "a*");

    menu.selectNextItem();
    EXPECT_EQ (menu.getText(), "c");
    menu.markModified();
    menu.selectPreviousItem();
    EXPECT_EQ (menu.getText(), "a");
    EXPECT_FALSE (menu.isModified());
}

TEST_F (PresetMenu, ScreenReaderHearsTheMarkAsAWord)
{
    menu.setCurrentItem ("a.tzpr");
    const auto handler = menu.createAccessibilityHandler();
    auto* value = handler->getValueInterface();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getCurrentValueAsString(), "a");

    menu.markModified();
    EXPECT_EQ (menu.getText(), "a*");
    EXPECT_EQ (value->getCurrentValueAsString(), "a, modified");

    menu.setCurrentItem ("Init.tzpr");   // not there: shown as unsaved
    EXPECT_EQ (value->getCurrentValueAsString(), "Init, modified");
}

TEST_F (PresetMenu, MarkFollowsWhetherTheFileDiffersFromTheLiveValues)
{
    menu.setCurrentItem ("a.tzpr");
    ASSERT_EQ (menu.loadPreset (&processor, menu.getCurrentPath()), PatchResult::presetLoaded);
    EXPECT_NEAR (processor.getParameter (P::depth), 0.6f, 1e-6f);

    menu.refreshModifiedMark (&processor);
    EXPECT_EQ (menu.getText(), "a");

    processor.setParameter (P::depth, 0.65f);
    menu.refreshModifiedMark (&processor);
    menu.refreshModifiedMark (&processor);
    EXPECT_EQ (menu.getText(), "a*");

    menu.refreshModifiedMark (nullptr);   // no processor: nothing to compare with
    EXPECT_EQ (menu.loadPreset (nullptr, "a.tzpr"), PatchResult::notAPatch);
}

TEST_F (PresetMenu, LoadsOnlyFilesInsideThePresetFolder)
{
    // Outside places a text test ("contains the folder's path") would let through.
    const auto sibling = scratch.folder.getChildFile ("Presets2");
    sibling.createDirectory();
    ASSERT_TRUE (sibling.getChildFile ("x.tzpr").replaceWithText (presetWithDepth ("0.90000")));
    if (! makeSymbolicLink (sibling.getChildFile ("x.tzpr"), presets.getChildFile ("link.tzpr")))
        GTEST_SKIP() << VIRELDO_SKIP_WITHOUT_SYMBOLIC_LINKS;

    const std::pair<juce::String, int> rows[] {
        { "a.tzpr",                                                          PatchResult::presetLoaded },
        { "S\\c.tzpr",                                                       PatchResult::presetLoaded },
        { "S/c.tzpr",                                                        PatchResult::presetLoaded },
        { presets.getChildFile ("S/c.tzpr").getFullPathName(),               PatchResult::presetLoaded },
        { sibling.getChildFile ("x.tzpr").getFullPathName(),                 PatchResult::notAPatch },
        { presets.getFullPathName() + "/../Presets2/x.tzpr",                 PatchResult::notAPatch },
        { "..\\Presets2\\x.tzpr",                                            PatchResult::notAPatch },
        { "link.tzpr",                                                       PatchResult::notAPatch },
        { "S",                                                               PatchResult::notAPatch },
        { "missing.tzpr",                                                    PatchResult::notAPatch },
    };

    for (const auto& [path, expected] : rows)
    {
        processor.setParameter (P::depth, 0.1f);
        EXPECT_EQ (menu.loadPreset (&processor, path), expected) << path;

        if (expected == PatchResult::notAPatch)
        {
            EXPECT_FLOAT_EQ (processor.getParameter (P::depth), 0.1f) << path;
        }
    }
}

TEST_F (PresetMenu, SavingWritesTheFileAndSelectsIt)
{
    menu.setCurrentItem ("Init.tzpr");
    processor.setParameter (P::depth, 0.4f);

    ASSERT_TRUE (menu.savePreset (&processor, "New Bank\\Lead.tzpr"));

    const auto file = presets.getChildFile ("New Bank/Lead.tzpr");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains (">0.40000<"));
    EXPECT_EQ (menu.getCurrentPath(), "New Bank\\Lead.tzpr");
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_FALSE (menu.isModified());
    EXPECT_EQ (menu.getItemPath (menu.getCurrentItemId() - 1), file.getFullPathName());

    // A full path inside the folder is taken as it is; the stored form stays relative.
    ASSERT_TRUE (menu.savePreset (&processor, presets.getChildFile ("a.tzpr").getFullPathName()));
    EXPECT_EQ (menu.getCurrentPath(), "a.tzpr");
    EXPECT_TRUE (presets.getChildFile ("a.tzpr").loadFileAsString().contains (">0.40000<"));
}

TEST_F (PresetMenu, FailedWriteKeepsTheOldFileAndTheShownPreset)
{
    menu.setCurrentItem ("a.tzpr");
    menu.markModified();
    presets.getChildFile ("Folder.tzpr").createDirectory();
    const auto before = presets.getChildFile ("a.tzpr").loadFileAsString();

    const juce::String unwritable[] {
        "Folder.tzpr",              // a folder where the file should be
        "a.tzpr\\inside.tzpr",      // a file where a folder should be
        "..\\escape.tzpr",
        scratch.folder.getChildFile ("Presets2/x.tzpr").getFullPathName(),
        "",
    };

    for (const auto& path : unwritable)
    {
        EXPECT_FALSE (menu.savePreset (&processor, path)) << path;
        EXPECT_EQ (menu.getCurrentPath(), "a.tzpr") << path;
        EXPECT_EQ (menu.getText(), "a*") << path;
    }

    EXPECT_FALSE (menu.savePreset (nullptr, "b.tzpr"));
    EXPECT_EQ (presets.getChildFile ("a.tzpr").loadFileAsString(), before);
    EXPECT_FALSE (scratch.folder.getChildFile ("escape.tzpr").exists());
    EXPECT_FALSE (scratch.folder.getChildFile ("Presets2").exists());
}

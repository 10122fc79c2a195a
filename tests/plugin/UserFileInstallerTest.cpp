#include "PatchTestSupport.h"

#include "plugin/FactoryContent.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    using Outcome = UserFileInstaller::Outcome;

    /** A product version's files (a source tree), the user's folders and the manifest, all scratch. */
    class UserFiles : public ::testing::Test
    {
    protected:
        juce::File release (const juce::String& name, const juce::String& presetText, const juce::String& manualText = "manual 1")
        {
            const auto root = scratch.folder.getChildFile (name);
            EXPECT_TRUE (root.getChildFile ("presets/Factory/Lead.tzpr").create().wasOk());
            EXPECT_TRUE (root.getChildFile ("presets/Factory/Lead.tzpr").replaceWithText (presetText));
            EXPECT_TRUE (root.getChildFile ("presets/Factory/Pads/Wide.tzpr").create().wasOk());
            EXPECT_TRUE (root.getChildFile ("presets/Factory/Pads/Wide.tzpr").replaceWithText ("wide " + name));
            EXPECT_TRUE (root.getChildFile ("manual.pdf").replaceWithText (manualText));
            return root;
        }

        FactoryContent::Source sourceOf (const juce::File& root) const
        {
            return { root.getChildFile ("presets"), root.getChildFile ("manual.pdf") };
        }

        FactoryContent::Report install (const juce::File& root)
        {
            UserFileInstaller installer (manifest);
            return FactoryContent::install (sourceOf (root), destination, installer);
        }

        FactoryContent::Report remove (const juce::File& root)
        {
            UserFileInstaller installer (manifest);
            return FactoryContent::remove (sourceOf (root), destination, installer);
        }

        juce::File userPreset (const juce::String& path) const   { return destination.presetFolder.getChildFile (path); }

        ScratchFolder scratch;
        const juce::File manifest = scratch.folder.getChildFile ("data/Orvane/VireldoTZ7351/installed-files.sha256");
        const FactoryContent::Destination destination {
            scratch.folder.getChildFile ("Documents/Orvane/Presets/VireldoTZ7351"),
            scratch.folder.getChildFile ("Documents/Orvane/User Manuals/VireldoTZ7351 Manual.pdf") };
    };
}

TEST_F (UserFiles, AnUpdateReplacesWhatWasInstalledAndKeepsWhatTheUserChanged)
{
    const auto first = release ("1.0", "lead 1.0");
    auto report = install (first);
    EXPECT_EQ (report.changed.size(), 3);
    EXPECT_EQ (userPreset ("Factory/Pads/Wide.tzpr").loadFileAsString(), "wide 1.0");
    EXPECT_EQ (destination.manualFile.loadFileAsString(), "manual 1");

    report = install (first);
    EXPECT_EQ (report.changed.size(), 0);
    EXPECT_EQ (report.unchanged, 3);

    // The user saves over one factory preset and makes one of their own where the next version adds one.
    ASSERT_TRUE (userPreset ("Factory/Lead.tzpr").replaceWithText ("my lead"));
    ASSERT_TRUE (userPreset ("Factory/Pads/Own.tzpr").replaceWithText ("my own"));
    const auto second = release ("2.0", "lead 2.0", "manual 2");
    ASSERT_TRUE (second.getChildFile ("presets/Factory/Pads/Own.tzpr").replaceWithText ("factory own"));

    report = install (second);
    EXPECT_EQ (userPreset ("Factory/Lead.tzpr").loadFileAsString(), "my lead");
    EXPECT_EQ (userPreset ("Factory/Pads/Own.tzpr").loadFileAsString(), "my own");
    EXPECT_EQ (userPreset ("Factory/Pads/Wide.tzpr").loadFileAsString(), "wide 2.0");
    EXPECT_EQ (destination.manualFile.loadFileAsString(), "manual 2");
    EXPECT_EQ (report.kept.size(), 2);
    EXPECT_EQ (report.changed.size(), 2);

    // Once the user's change is undone by hand (the file is the new version's again), it is ours again.
    ASSERT_TRUE (userPreset ("Factory/Lead.tzpr").replaceWithText ("lead 2.0"));
    report = install (second);
    EXPECT_TRUE (report.kept.contains (userPreset ("Factory/Pads/Own.tzpr").getFullPathName()));
    EXPECT_FALSE (report.kept.contains (userPreset ("Factory/Lead.tzpr").getFullPathName()));
    ASSERT_TRUE (userPreset ("Factory/Lead.tzpr").replaceWithText ("my lead again"));
    install (second);
    EXPECT_EQ (userPreset ("Factory/Lead.tzpr").loadFileAsString(), "my lead again");
}

TEST_F (UserFiles, RemovingTakesAwayOnlyWhatIsStillAsInstalled)
{
    const auto product = release ("1.0", "lead");
    install (product);
    ASSERT_TRUE (userPreset ("Factory/Lead.tzpr").replaceWithText ("my lead"));
    ASSERT_TRUE (userPreset ("Mine.tzpr").replaceWithText ("mine"));

    const auto report = remove (product);
    EXPECT_EQ (report.changed.size(), 2);   // Wide and the manual
    EXPECT_EQ (report.kept, juce::StringArray (userPreset ("Factory/Lead.tzpr").getFullPathName()));
    EXPECT_EQ (userPreset ("Factory/Lead.tzpr").loadFileAsString(), "my lead");
    EXPECT_TRUE (userPreset ("Mine.tzpr").existsAsFile());
    EXPECT_FALSE (userPreset ("Factory/Pads").exists()) << "a folder the install made and that is empty now goes too";
    EXPECT_FALSE (destination.manualFile.getParentDirectory().exists());
    EXPECT_TRUE (destination.presetFolder.isDirectory());
    EXPECT_FALSE (manifest.getParentDirectory().getParentDirectory().exists()) << "nothing left to record: the list and its folders go";

    // Forgotten: installing again treats the changed preset as the user's.
    install (product);
    EXPECT_EQ (userPreset ("Factory/Lead.tzpr").loadFileAsString(), "my lead");
}

TEST_F (UserFiles, TheManifestIsTheChecksumListTheSetUpScriptsWrote)
{
    // "<sha256> <full path>" per line, as sha256sum prints it; a damaged line is ignored.
    const auto product = release ("1.0", "lead");
    const auto target = userPreset ("Factory/Lead.tzpr");
    ASSERT_TRUE (target.create().wasOk());
    ASSERT_TRUE (target.replaceWithText ("lead of an earlier version"));
    ASSERT_TRUE (manifest.create().wasOk());
    ASSERT_TRUE (manifest.replaceWithText ("not a checksum line\n" + UserFileInstaller::checksumOf (target) + " " + target.getFullPathName() + "\n"));

    install (product);
    EXPECT_EQ (target.loadFileAsString(), "lead");

    juce::StringArray lines;
    manifest.readLines (lines);
    lines.removeEmptyStrings();
    EXPECT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines.contains (UserFileInstaller::checksumOf (target) + " " + target.getFullPathName()));
}

#if JUCE_LINUX
TEST_F (UserFiles, APackagesSharedFolderIsFoundInTheXdgOrder)
{
    const auto home = scratch.folder.getChildFile ("share-home"), system = scratch.folder.getChildFile ("share-system");
    ASSERT_TRUE (system.getChildFile ("vireldo-tz7351/presets/Factory").createDirectory().wasOk());
    ASSERT_TRUE (system.getChildFile ("doc/vireldo-tz7351/VireldoTZ7351 Manual.pdf").create().wasOk());

    const auto withDataFolders = [&] (const juce::String& dataHome, const juce::String& dataDirs)
    {
        ::setenv ("XDG_DATA_HOME", dataHome.toRawUTF8(), 1);
        ::setenv ("XDG_DATA_DIRS", dataDirs.toRawUTF8(), 1);
        const auto sources = FactoryContent::sharedDataSources();
        ::unsetenv ("XDG_DATA_HOME");
        ::unsetenv ("XDG_DATA_DIRS");
        return sources;
    };

    auto sources = withDataFolders (home.getFullPathName(), "relative/ignored:" + system.getFullPathName());
    ASSERT_EQ (sources.size(), 1);
    EXPECT_EQ (sources[0].presetTree, system.getChildFile ("vireldo-tz7351/presets"));
    EXPECT_EQ (sources[0].manual, system.getChildFile ("doc/vireldo-tz7351/VireldoTZ7351 Manual.pdf"));

    // A user's own install comes first.
    ASSERT_TRUE (home.getChildFile ("vireldo-tz7351/presets").createDirectory().wasOk());
    sources = withDataFolders (home.getFullPathName(), system.getFullPathName());
    ASSERT_EQ (sources.size(), 2);
    EXPECT_EQ (sources[0].presetTree, home.getChildFile ("vireldo-tz7351/presets"));
}
#endif

/*
 * Checks that a saved window size comes back from the settings file and that other content reads
 * as 100. Every load goes through a newly built WindowSizeSetting, so the value cannot come from
 * the object that saved it. ScratchSettings gives each check its own folder.
 */
#include "gui/editor/WindowSizeSetting.h"

#include <gtest/gtest.h>

namespace
{
    struct ScratchSettings
    {
        ~ScratchSettings()      { folder.deleteRecursively(); }

        // A name of its own: tests run side by side in separate processes.
        const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("vireldo-settings-test-"
                                                     + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())) };
        // Must stay below folder: members are initialised in the order of declaration, and this
        // one reads folder.
        const juce::File file = folder.getChildFile ("Orvane").getChildFile ("VireldoTZ7351.settings");
    };
}

TEST (WindowSizeSettingTest, AChoiceIsKeptForLaterReadersAndOthersAreRefused)
{
    ScratchSettings scratch;
    EXPECT_EQ (WindowSizeSetting (scratch.file).load(), 100) << "nothing stored yet";

    for (const int percent : { 150, 200, 100 })
    {
        WindowSizeSetting (scratch.file).save (percent);   // the folder is created on the first save
        EXPECT_EQ (WindowSizeSetting (scratch.file).load(), percent);
    }

    // 200 differs from the default, so a refused save that cleared or reset the file would read
    // back as 100 and fail.
    WindowSizeSetting (scratch.file).save (200);

    for (const int refused : { 0, 99, 175, 300, -150 })
    {
        WindowSizeSetting (scratch.file).save (refused);
        EXPECT_EQ (WindowSizeSetting (scratch.file).load(), 200) << refused;
    }
}

TEST (WindowSizeSettingTest, AnythingButAStoredChoiceReadsAs100Percent)
{
    // The last text breaks off inside the value: 150 can be stored, but the XML is incomplete, so
    // it must not count.
    const char* contents[] {
        "",
        "not a settings file",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"windowSize\" val=\"175\"/></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"windowSize\" val=\"big\"/></PROPERTIES>",
        "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"windowSize\" val=\"150",
    };

    for (const auto* text : contents)
    {
        ScratchSettings scratch;
        ASSERT_TRUE (scratch.file.getParentDirectory().createDirectory());
        ASSERT_TRUE (scratch.file.replaceWithText (text));
        EXPECT_EQ (WindowSizeSetting (scratch.file).load(), 100) << text;
    }
}

#include "PresetTestSupport.h"
#include "gui/presets/OrvaneOverlay.h"
#include "gui/presets/OrvanePresetBrowser.h"

namespace
{
    using namespace PresetTest;

    /** The prompt as the save browser shows it, over the preset folder. */
    struct NewFolderPrompt : PresetFolderFixture
    {
        NewFolderPrompt()
        {
            window.setSize (325, 454);
            window.addChildComponent (browser);
            presets.getChildFile ("Pads").createDirectory();
            browser.show();
            click (*browser.getNewFolderButton());
        }

        ~NewFolderPrompt() override
        {
            browser.hide();
            pumpPending();
        }

        OrvaneNewFolderComponent& prompt()   { return *browser.getNewFolderPrompt(); }

        void enterName (const juce::String& name)
        {
            prompt().getNameField().setText (name, false);
            prompt().updateButtons();
        }

        juce::Component window;
        OrvanePresetBrowser browser { "savePresetBrowser_", "Save Preset As", presets, PresetPaths::filePattern, &processor, &menu };
    };
}

//==============================================================================
TEST_F (NewFolderPrompt, NewFolderTakesTheInputAndReturnCreatesTheFolder)
{
    ASSERT_TRUE (prompt().isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (prompt()));
    EXPECT_FALSE (OrvaneOverlay::takesInput (browser));
    EXPECT_FALSE (prompt().getOkButton().isEnabled());   // nothing typed yet
    EXPECT_NEAR (prompt().getOkButton().getAlpha(), 0.5f, 0.01f);

    type (prompt().getNameField(), "Leads");
    ASSERT_TRUE (pumpUntil ([&] { return prompt().getOkButton().isEnabled(); }));   // the 200 ms timer
    EXPECT_EQ (prompt().getOkButton().getAlpha(), 1.0f);
    saveSnapshot (prompt(), "new_folder_prompt");

    pressKey (prompt().getNameField(), juce::KeyPress::returnKey);
    pumpPending();

    EXPECT_TRUE (presets.getChildFile ("Leads").isDirectory());
    EXPECT_FALSE (prompt().isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (prompt()));
    EXPECT_TRUE (OrvaneOverlay::takesInput (browser));

    // The prompt keeps the last name, selected for replacing.
    click (*browser.getNewFolderButton());
    EXPECT_EQ (prompt().getNameField().getText(), "Leads");
    EXPECT_EQ (prompt().getNameField().getHighlightedText(), "Leads");
}

TEST_F (NewFolderPrompt, ReturnRightAfterTypingCreatesTheFolder)
{
    // A quick typist: Return follows the last letter before any 200 ms tick of the prompt.
    type (prompt().getNameField(), "Bass");
    pressKey (prompt().getNameField(), juce::KeyPress::returnKey);
    pumpPending();

    EXPECT_TRUE (presets.getChildFile ("Bass").isDirectory());
    EXPECT_FALSE (prompt().isVisible());

    // And the other way round: a name deleted to nothing disables OK at once.
    click (*browser.getNewFolderButton());
    pressKey (prompt().getNameField(), juce::KeyPress::backspaceKey);
    pumpPending();
    EXPECT_FALSE (prompt().getOkButton().isEnabled());
}

TEST_F (NewFolderPrompt, NamesThatMakeNoFolder)
{
    const auto before = presets.findChildFiles (juce::File::findFilesAndDirectories, true).size();
    // Only characters a file name cannot hold: OK does nothing at all.
    enterName ("??");
    ASSERT_TRUE (prompt().getOkButton().isEnabled());
    click (prompt().getOkButton());
    EXPECT_TRUE (prompt().isVisible());
    EXPECT_FALSE (prompt().getAlert().isVisible());

    // An existing name: the prompt's alert says so and takes the input.
    enterName ("Pads");
    click (prompt().getOkButton());
    auto& alert = prompt().getAlert();
    ASSERT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getMessage(), "The folder name already exists! Try a different name.");
    EXPECT_EQ (alert.getButtonMode(), OrvaneAlertComponent::okOnly);
    EXPECT_EQ (alert.getIconKind(), OrvaneDialogPictures::warningIcon);
    EXPECT_TRUE (OrvaneOverlay::takesInput (alert));
    EXPECT_FALSE (OrvaneOverlay::takesInput (prompt()));
    saveSnapshot (prompt(), "new_folder_exists");

    // Closing the alert hands the input back to the prompt, which stays open.
    click (alert.getFirstButton());
    EXPECT_FALSE (alert.isVisible());
    EXPECT_TRUE (prompt().isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (prompt()));

    EXPECT_EQ (presets.findChildFiles (juce::File::findFilesAndDirectories, true).size(), before);

    // Escape cancels and hands the input back to the browser.
    pressKey (prompt().getNameField(), juce::KeyPress::escapeKey);
    pumpPending();
    EXPECT_FALSE (prompt().isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (browser));
}

TEST_F (NewFolderPrompt, FolderThatCannotBeCreatedIsReported)
{
    // The chooser shows the preset folder, but a file now stands where the new folder's
    // parent should be: creation fails and the second message is shown.
    const auto blocked = presets.getChildFile ("Gone");
    blocked.createDirectory();
    browser.getChooser()->setRoot (blocked);
    ASSERT_TRUE (blocked.deleteRecursively());
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));

    enterName ("Sub");
    click (prompt().getOkButton());

    ASSERT_TRUE (prompt().getAlert().isVisible());
    EXPECT_EQ (prompt().getAlert().getMessage(), "Couldn't create the folder! Try a different name.");
    EXPECT_FALSE (blocked.getChildFile ("Sub").exists());
}

/*
 * Operates the save browser as a user would: type or click a name, press SAVE, answer the question
 * or dismiss the report. A new name is written at once, an existing preset first brings up the
 * overwrite question, and a write that fails brings up an error report. The input moves from the
 * browser to the question or alert and back, and a finished save hides the browser. File contents,
 * menu and processor are compared after each outcome, because a save must update them together and
 * a cancelled or failed one must change none of them.
 */
#include "PresetTestSupport.h"
#include "gui/presets/OrvaneOverlay.h"
#include "gui/presets/OrvanePresetBrowser.h"

#include "support/SymbolicLinks.h"

namespace
{
    using namespace PresetTest;
    using P = ParameterTable::Index;

    /** The editor window's stand-in: the preset menu and the hidden save browser over it. */
    struct PresetBrowser : PresetFolderFixture
    {
        PresetBrowser()
        {
            window.setSize (325, 454);
            menu.setBounds (60, 10, 200, 24);
            window.addAndMakeVisible (menu);
            window.addChildComponent (browser);
            // This file is not written to disk, so the menu shows "Init*". The tests of failed
            // saves look for exactly that text to see that the selection has not moved.
            menu.setCurrentItem ("Init.tzpr");
        }

        ~PresetBrowser() override
        {
            // Hiding the browser first, then running the messages, lets its pending work finish
            // before the components are destroyed.
            browser.hide();
            pumpPending();
        }

        juce::FileBrowserComponent& chooser()   { return *browser.getChooser(); }
        juce::Button& saveButton()              { return *browser.getOkButton(); }
        juce::Button& newFolderButton()         { return *browser.getNewFolderButton(); }

        /** The chooser's file name box: the text field that is its own child. */
        juce::TextEditor& fileNameBox()
        {
            for (auto* child : chooser().getChildren())
                if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                    return *field;

            // An exception ends the test with a readable failure; the return type is a reference,
            // so there is no null to hand back.
            throw std::logic_error ("the chooser has no file name box");
        }

        /** Replaces the name in the file name box, key by key. */
        void typeFileName (const juce::String& name)
        {
            // Select and delete also work for an empty name: type then adds nothing and the box
            // stays empty, which one of the cases below needs.
            fileNameBox().selectAll();
            pressKey (fileNameBox(), juce::KeyPress::backspaceKey);
            type (fileNameBox(), name);
        }

        /** Clicks the file's row in the chooser's list once the list (read by the chooser's own
            thread) shows it; the row component, or null when the file never showed up. */
        juce::Component* clickFileInList (const juce::File& file)
        {
            auto* list = findChild<juce::FileListComponent> (chooser());
            juce::Component* row = nullptr;

            // The rows are found by trial: each one is clicked until the chooser reports the
            // wanted file as highlighted. If the list is still incomplete, the next round starts
            // again from row 0. A click on a file also puts its name in the file name box, so
            // callers that check the box have to do so before this call.
            const auto shown = list != nullptr && pumpUntil ([&]
            {
                for (int i = 0; i < list->getModel()->getNumRows(); ++i)
                {
                    if ((row = list->getComponentForRowNumber (i)) == nullptr)
                        continue;

                    ControlTest::Mouse (*row).click (row->getLocalBounds().getCentre().toFloat());

                    if (chooser().getHighlightedFile() == file)
                        return true;
                }

                return false;
            });

            // After a timeout row may still point to the last row tried, so it is handed out only
            // when the file was really found.
            return shown ? row : nullptr;
        }

        // These two are not opposites. A button that is disabled but drawn at full strength is
        // neither usable nor dimmed, which is why the tests check both.
        bool isUsable (juce::Button& button) const   { return button.isEnabled() && button.getAlpha() == 1.0f; }
        bool isDimmed (juce::Button& button) const   { return ! button.isEnabled() && std::abs (button.getAlpha() - 0.5f) < 0.01f; }

        // Declared before browser, so the browser is destroyed first, while its parent still
        // exists.
        juce::Component window;
        OrvanePresetBrowser browser { "savePresetBrowser_", "Save Preset As", presets, PresetPaths::filePattern, &processor, &menu };
    };
}

//==============================================================================
TEST_F (PresetBrowser, TypingANameAndSavingWritesThePresetAndCloses)
{
    processor.setParameter (P::depth, 0.45f);
    browser.show();
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (browser));
    EXPECT_TRUE (isDimmed (saveButton()));   // no name yet

    typeFileName ("Lead");
    // Waits for the browser's own timer here, to show that the button comes alive without help.
    // Most other tests call updateButtons to save that wait.
    ASSERT_TRUE (pumpUntil ([&] { return isUsable (saveButton()); }));   // the 200 ms timer
    EXPECT_TRUE (isUsable (newFolderButton()));

    saveSnapshot (browser, "save_browser");

    click (saveButton());

    const auto file = presets.getChildFile ("Lead.tzpr");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains (">0.45000<"));
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_EQ (menu.getCurrentPath(), "Lead.tzpr");
    EXPECT_EQ (processor.getActivePresetPath(), "Lead.tzpr");
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (browser));
}

TEST_F (PresetBrowser, ExtensionIsAppendedUnlessExactlyPresent)
{
    // Only the ending in exactly these small letters counts as the extension. "Lead.TZPR"
    // therefore gets a second one, and so does the unfinished "My Bass.tz".
    const std::pair<const char*, const char*> names[] {
        { "Lead", "Lead.tzpr" }, { "Pad.tzpr", "Pad.tzpr" }, { "Lead.TZPR", "Lead.TZPR.tzpr" }, { "My Bass.tz", "My Bass.tz.tzpr" },
    };

    // The files of earlier rounds stay in the folder. The four written names differ, so no round
    // runs into the overwrite question and each save closes the browser.
    for (const auto& [typed, written] : names)
    {
        browser.show();
        typeFileName (typed);
        browser.updateButtons();
        click (saveButton());

        EXPECT_TRUE (presets.getChildFile (written).existsAsFile()) << typed;
        EXPECT_EQ (menu.getCurrentPath(), written) << typed;
        EXPECT_FALSE (browser.isVisible()) << typed;
    }

    // By its exact name: on a file system that ignores case (Windows) "Lead.TZPR" finds Lead.tzpr.
    juce::StringArray written;
    for (const auto& file : presets.findChildFiles (juce::File::findFiles, false))
        written.add (file.getFileName());
    // The second argument turns off ignoring case. Without that, the proper "Lead.tzpr" would
    // count as a match and the check would fail.
    EXPECT_FALSE (written.contains ("Lead.TZPR", false)) << written.joinIntoString (", ");
}

TEST_F (PresetBrowser, SavingWorksOnlyInsideThePresetFolder)
{
    // Writing this file creates the sub-folder Bank, which serves as a place to save in and as a
    // name already taken by a folder.
    writePreset ("Bank\\x.tzpr");
    const auto sibling = scratch.folder.getChildFile ("Presets2");
    sibling.createDirectory();

    struct Case { const char* what; juce::File folder; const char* name; bool saveUsable; bool newFolderUsable; };
    // The two buttons follow different rules. New folders need a place inside the preset folder,
    // while saving also needs a name that is neither empty nor that of a folder. The name counts
    // for the place too: "../Lead" typed in the preset folder leads out of it and dims both.
    const Case cases[] {
        { "preset folder",          presets,                             "Lead",      true,  true  },
        { "sub-folder",             presets.getChildFile ("Bank"),       "Lead",      true,  true  },
        { "empty name",             presets,                             "",          false, true  },
        { "name of a folder",       presets,                             "Bank",      false, true  },
        { "above the folder",       scratch.folder,                      "Lead",      false, false },
        { "name leading out",       presets,                             "../Lead",   false, false },
        { "similar sibling folder", sibling,                             "Lead",      false, false },
    };

    // Shown once for all rows. Where saving is possible the button is only looked at and not
    // clicked, so the browser stays open and the three checks at the end cover the whole run.
    browser.show();

    for (const auto& c : cases)
    {
        // The folder is set before the name is typed, so the buttons are worked out from the final
        // pair of both.
        chooser().setRoot (c.folder);
        typeFileName (c.name);
        browser.updateButtons();

        EXPECT_EQ (isUsable (saveButton()), c.saveUsable) << c.what;
        EXPECT_EQ (isDimmed (saveButton()), ! c.saveUsable) << c.what;
        EXPECT_EQ (isUsable (newFolderButton()), c.newFolderUsable) << c.what;
        EXPECT_EQ (isDimmed (newFolderButton()), ! c.newFolderUsable) << c.what;

        if (! c.saveUsable)
        {
            // The dimmed button does nothing; outside the folder not even a forced OK writes.
            click (saveButton());
            // OK is forced only for the three places outside the folder. For the empty name and
            // the folder name the click on the dimmed button is the whole check.
            if (! c.newFolderUsable)
                browser.okClicked();

            EXPECT_TRUE (browser.isVisible()) << c.what;
        }
    }

    EXPECT_FALSE (scratch.folder.getChildFile ("Lead.tzpr").exists());
    EXPECT_FALSE (sibling.getChildFile ("Lead.tzpr").exists());
    EXPECT_FALSE (presets.getChildFile ("Lead.tzpr").exists());
}

TEST_F (PresetBrowser, DoubleClickOnAPresetAsksBeforeOverwritingIt)
{
    writePreset ("Lead.tzpr", "0.60000");
    // The file holds 0.60000 and the processor 0.3, so the text tells whether a write has
    // happened.
    const auto before = presets.getChildFile ("Lead.tzpr").loadFileAsString();
    processor.setParameter (P::depth, 0.3f);
    browser.show();

    auto* row = clickFileInList (presets.getChildFile ("Lead.tzpr"));
    ASSERT_NE (row, nullptr);
    // The double click stands in for SAVE: it has to lead to the same question about the existing
    // file.
    ControlTest::Mouse (*row).doubleClick (row->getLocalBounds().getCentre().toFloat());
    pumpPending();

    // A reference to the browser's own question, which is used again after it was closed. The
    // second double click below brings up the same object.
    auto& question = browser.getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());
    EXPECT_EQ (question.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Lead.tzpr\"");
    EXPECT_EQ (question.getTargetPath(), presets.getChildFile ("Lead.tzpr").getFullPathName());
    EXPECT_EQ (question.getIconKind(), OrvaneDialogPictures::warningIcon);
    EXPECT_TRUE (OrvaneOverlay::takesInput (question));
    EXPECT_FALSE (OrvaneOverlay::takesInput (browser));
    EXPECT_TRUE (browser.isVisible());
    saveSnapshot (browser, "save_browser_overwrite");

    // CANCEL: nothing written, the browser takes the input again.
    click (question.getSecondButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (browser));
    EXPECT_EQ (presets.getChildFile ("Lead.tzpr").loadFileAsString(), before);

    // OK: written, selected, both closed.
    ControlTest::Mouse (*row).doubleClick (row->getLocalBounds().getCentre().toFloat());
    pumpPending();
    // The row could be used a second time because CANCEL left the browser open and its list as it
    // was.
    ASSERT_TRUE (question.isVisible());
    click (question.getFirstButton());

    EXPECT_TRUE (presets.getChildFile ("Lead.tzpr").loadFileAsString().contains (">0.30000<"));
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_EQ (processor.getActivePresetPath(), "Lead.tzpr");
    EXPECT_FALSE (question.isVisible());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (question));
    EXPECT_FALSE (OrvaneOverlay::takesInput (browser));
}

TEST_F (PresetBrowser, NameWithASeparatorAsksBeforeOverwritingTheFileItLeadsTo)
{
    // A preset path leads into a sub-folder with either separator, so the question must be asked
    // about the file the write would replace, whichever separator was typed.
    const auto wide = writePreset ("Leads\\Wide.tzpr", "0.60000");
    const auto before = wide.loadFileAsString();
    processor.setParameter (P::depth, 0.3f);

    // Three spellings of one file: either separator, and with or without the extension. The
    // question and its target path have to come out the same for each.
    for (const auto* typed : { "Leads\\Wide", "Leads/Wide", "Leads\\Wide.tzpr" })
    {
        SCOPED_TRACE (typed);
        browser.show();
        typeFileName (typed);
        browser.updateButtons();
        ASSERT_TRUE (isUsable (saveButton()));
        click (saveButton());

        auto& question = browser.getOverwriteComponent();
        ASSERT_TRUE (question.isVisible());
        EXPECT_EQ (question.getMessage(), "Are you sure you want to overwrite this preset?\n\n\"Leads\\Wide.tzpr\"");
        EXPECT_EQ (question.getTargetPath(), wide.getFullPathName());
        EXPECT_EQ (wide.loadFileAsString(), before);
        // Where a backslash is an ordinary character in file names, a careless write would create
        // a second file called "Leads\Wide.tzpr" beside the folder. The count of 1 rules that out,
        // and the text comparison covers the preset itself.
        EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, true, "*").size(), 1);

        click (question.getSecondButton());
        EXPECT_EQ (wide.loadFileAsString(), before);
        // CANCEL closes only the question, so the browser is hidden by hand to let the next round
        // begin with a fresh show.
        browser.hide();
    }

    // OK replaces that file and nothing else.
    browser.show();
    typeFileName ("Leads\\Wide");
    click (saveButton());
    click (browser.getOverwriteComponent().getFirstButton());
    EXPECT_TRUE (wide.loadFileAsString().contains (">0.30000<"));
    EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, true, "*").size(), 1);
    EXPECT_EQ (processor.getActivePresetPath(), "Leads\\Wide.tzpr");
    EXPECT_FALSE (browser.isVisible());
}

TEST_F (PresetBrowser, FailedWriteIsReportedAndChangesNothing)
{
    // A folder stands where the new file should go.
    presets.getChildFile ("Lead.tzpr").createDirectory();
    browser.show();
    typeFileName ("Lead");
    // Calls the handler directly, so the result does not depend on whether the button has been
    // enabled yet.
    browser.okClicked();

    auto& alert = browser.getAlert();
    ASSERT_TRUE (alert.isVisible());
    EXPECT_EQ (alert.getIconKind(), OrvaneDialogPictures::errorIcon);
    EXPECT_EQ (alert.getButtonMode(), OrvaneAlertComponent::okOnly);
    EXPECT_TRUE (alert.getMessage().startsWith ("Couldn't save the preset!"));
    EXPECT_TRUE (OrvaneOverlay::takesInput (alert));
    // The star and the old path in the next line show that neither the menu nor the processor took
    // over the name whose write failed.
    EXPECT_EQ (menu.getText(), "Init*");
    EXPECT_EQ (processor.getActivePresetPath(), "Init.tzpr");
    saveSnapshot (browser, "save_browser_write_error");

    click (alert.getFirstButton());
    EXPECT_FALSE (alert.isVisible());
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (browser));
}

TEST_F (PresetBrowser, FailedOverwriteIsReportedAndKeepsTheOldFile)
{
    // While the question is up, the preset entry becomes a link to a file outside the folder:
    // listed and existing, but the storage refuses to write through it.
    writePreset ("Lead.tzpr", "0.60000");
    browser.show();
    typeFileName ("Lead");
    // The question can come up here because the entry is still an ordinary preset. The swap for a
    // link has to wait until it is visible, or the save would be refused without asking.
    browser.okClicked();

    auto& question = browser.getOverwriteComponent();
    ASSERT_TRUE (question.isVisible());

    const auto outside = scratch.folder.getChildFile ("Elsewhere.tzpr");
    ASSERT_TRUE (outside.replaceWithText (presetWithDepth ("0.90000")));
    ASSERT_TRUE (presets.getChildFile ("Lead.tzpr").deleteFile());
    if (! makeSymbolicLink (outside, presets.getChildFile ("Lead.tzpr")))
        GTEST_SKIP() << VIRELDO_SKIP_WITHOUT_SYMBOLIC_LINKS;
    // The text of the link's target is kept to show that no attempt below writes through the link,
    // neither from the question nor from SAVE.
    const auto before = outside.loadFileAsString();
    click (question.getFirstButton());

    EXPECT_TRUE (question.isVisible());
    EXPECT_TRUE (question.isShowingWriteError());
    EXPECT_EQ (question.getIconKind(), OrvaneDialogPictures::errorIcon);
    // The question has become a report in place: it loses its CANCEL button, and its first button
    // no longer writes.
    EXPECT_FALSE (question.getSecondButton().isVisible());
    EXPECT_EQ (outside.loadFileAsString(), before);
    EXPECT_EQ (menu.getText(), "Init*");

    // OK on the report closes only the report; the browser stays open and takes the input.
    click (question.getFirstButton());
    EXPECT_FALSE (question.isVisible());
    EXPECT_TRUE (browser.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (browser));
    EXPECT_EQ (outside.loadFileAsString(), before);

    // SAVE on the link itself: there is nothing to overwrite that could be written, so the
    // failure is reported at once, without the question.
    browser.okClicked();
    EXPECT_FALSE (question.isVisible());
    ASSERT_TRUE (browser.getAlert().isVisible());
    EXPECT_TRUE (browser.getAlert().getMessage().startsWith ("Couldn't save the preset!"));
    EXPECT_EQ (outside.loadFileAsString(), before);
}

TEST_F (PresetBrowser, EachShowRereadsTheFolderAndClearsTheName)
{
    browser.show();
    typeFileName ("Half typed");
    click (*browser.getCancelButton());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (browser));

    // Added while the browser is hidden, so only a new reading on show can bring it into the list.
    writePreset ("Added.tzpr");
    browser.show();
    // Has to be checked before the click on the row, which fills the box with the name of the
    // file.
    EXPECT_EQ (fileNameBox().getText(), "");

    ASSERT_NE (clickFileInList (presets.getChildFile ("Added.tzpr")), nullptr);
    EXPECT_EQ (fileNameBox().getText(), "Added.tzpr");
}

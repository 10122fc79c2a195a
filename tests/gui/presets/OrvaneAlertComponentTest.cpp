#include "PresetTestSupport.h"
#include "gui/presets/OrvaneOverlay.h"
#include "gui/presets/OrvaneOverwriteComponent.h"

namespace
{
    using namespace PresetTest;
    using P = ParameterTable::Index;

    /** A dialog overlay holding an alert nested in it, as the prompt holds its alert. */
    struct AlertInDialog : testing::Test
    {
        AlertInDialog()
        {
            dialog.setSize (325, 454);
            alert.setBounds (0, 0, 325, 454);
            alert.setNestedInModalParent (1);
            dialog.addChildComponent (alert);
            OrvaneOverlay::prepare (dialog);
            dialog.setVisible (true);
        }

        ~AlertInDialog() override
        {
            alert.hide();
            pumpPending();
        }

        juce::Component dialog;
        OrvaneAlertComponent alert { "alert_" };
    };

    /** Whether the icon area (centred, about 126 pixels below the top of the window) shows
        pixels of a colour. */
    bool iconAreaShows (juce::Component& c, const std::function<bool (juce::Colour)>& isColour)
    {
        const auto snapshot = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);

        for (int y = 120; y < 175; ++y)
            for (int x = 135; x < 190; ++x)
                if (isColour (snapshot.getPixelAt (x, y)))
                    return true;

        return false;
    }

    bool isYellow (juce::Colour c)   { return c.getRed() > 200 && c.getGreen() > 140 && c.getBlue() < 90; }
    bool isRed (juce::Colour c)      { return c.getRed() > 170 && c.getGreen() < 90 && c.getBlue() < 90; }
    bool isGreen (juce::Colour c)    { return c.getGreen() > 140 && c.getRed() < 120 && c.getBlue() < 140; }
}

//==============================================================================
TEST_F (AlertInDialog, ButtonModesAndIcons)
{
    struct Case { int mode; int icon; bool shows; juce::Rectangle<int> first; bool second; const char* snapshot; };
    const Case cases[] {
        { 1, OrvaneDialogPictures::errorIcon,   true,  { 97, 307, 132, 51 }, false, "alert_ok_error" },
        { 2, OrvaneDialogPictures::warningIcon, true,  { 16, 307, 132, 51 }, true,  "alert_ok_cancel_warning" },
        { 1, OrvaneDialogPictures::successIcon, true,  { 97, 307, 132, 51 }, false, "alert_ok_success" },
        { 3, OrvaneDialogPictures::warningIcon, false, {},                   false, nullptr },
        { 0, OrvaneDialogPictures::errorIcon,   false, {},                   false, nullptr },
    };

    for (const auto& c : cases)
    {
        alert.setMessage ("The preset was made with a newer version of Vireldo TZ7351.");
        alert.show (c.mode, c.icon);
        EXPECT_EQ (alert.isVisible(), c.shows) << c.mode;

        if (! c.shows)
        {
            EXPECT_TRUE (OrvaneOverlay::takesInput (dialog));
            continue;
        }

        EXPECT_EQ (alert.getIconKind(), c.icon);
        EXPECT_EQ (alert.getFirstButton().getBounds(), c.first);
        EXPECT_EQ (alert.getSecondButton().isVisible(), c.second);
        if (c.second)
        {
            EXPECT_EQ (alert.getSecondButton().getBounds(), juce::Rectangle<int> (179, 307, 132, 51));
        }
        EXPECT_EQ (alert.getMessageLabel().getBounds(), juce::Rectangle<int> (32, 136, 260, 182));
        saveSnapshot (alert, c.snapshot);

        // The icon of the kind, and no other, is drawn in the middle of the window.
        EXPECT_EQ (iconAreaShows (alert, isYellow), c.icon == OrvaneDialogPictures::warningIcon) << c.snapshot;
        EXPECT_EQ (iconAreaShows (alert, isRed), c.icon == OrvaneDialogPictures::errorIcon) << c.snapshot;
        EXPECT_EQ (iconAreaShows (alert, isGreen), c.icon == OrvaneDialogPictures::successIcon) << c.snapshot;

        alert.hide();
    }
}

TEST_F (AlertInDialog, TakesTheInputAndHandsItBack)
{
    ASSERT_TRUE (OrvaneOverlay::takesInput (dialog));

    alert.show (2, OrvaneDialogPictures::warningIcon);
    EXPECT_TRUE (OrvaneOverlay::takesInput (alert));
    EXPECT_FALSE (OrvaneOverlay::takesInput (dialog));

    // Either button closes it; Escape clicks CANCEL.
    click (alert.getSecondButton());
    EXPECT_FALSE (alert.isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (alert));
    EXPECT_TRUE (OrvaneOverlay::takesInput (dialog));

    alert.show (2, OrvaneDialogPictures::warningIcon);
    pressKey (alert, juce::KeyPress::escapeKey);
    pumpPending();
    EXPECT_FALSE (alert.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (dialog));

    alert.show (1, OrvaneDialogPictures::warningIcon);
    pressKey (alert, juce::KeyPress::returnKey);
    pumpPending();
    EXPECT_FALSE (alert.isVisible());
    EXPECT_TRUE (OrvaneOverlay::takesInput (dialog));
}

TEST_F (AlertInDialog, AReaderSeesADialogNamedByItsIconAndNothingItCovers)
{
    juce::Component underneath;   // a control of the dialog the alert is shown over
    underneath.setBounds (10, 10, 50, 20);
    dialog.addAndMakeVisible (underneath, 0);

    alert.setMessage ("Couldn't load the preset!");
    alert.show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::errorIcon);
    auto handler = alert.createAccessibilityHandler();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::dialogWindow);
    EXPECT_EQ (handler->getTitle(), "Error");
    EXPECT_FALSE (underneath.isAccessible());
    EXPECT_TRUE (alert.getMessageLabel().isAccessible());   // its message is read

    alert.show (OrvaneAlertComponent::okAndCancel, OrvaneDialogPictures::warningIcon);
    EXPECT_EQ (alert.createAccessibilityHandler()->getTitle(), "Warning");

    // Its buttons are Tab stops named by their captions; a click leaves the focus where it was.
    for (auto* button : { &alert.getFirstButton(), &alert.getSecondButton() })
    {
        EXPECT_TRUE (button->getWantsKeyboardFocus());
        EXPECT_FALSE (button->getMouseClickGrabsKeyboardFocus());
    }
    EXPECT_EQ (alert.getFirstButton().getTitle(), "OK");
    EXPECT_EQ (alert.getSecondButton().getTitle(), "Cancel");

    alert.hide();
    EXPECT_TRUE (underneath.isAccessible());
    dialog.removeChildComponent (&underneath);
}

//==============================================================================
namespace
{
    /** The editor's own overwrite confirmation ("Save Preset" on an existing file). */
    struct EditorOverwrite : PresetFolderFixture
    {
        EditorOverwrite()
        {
            window.setSize (325, 454);
            window.setVisible (true);
            window.addAndMakeVisible (menu);
            confirmation.setBounds (0, 0, 325, 454);
            window.addChildComponent (confirmation);
            writePreset ("Bank\\Lead.tzpr", "0.60000");
            menu.setCurrentItem ("Bank\\Lead.tzpr");
            menu.markModified();
            confirmation.setTargetPath (presets.getChildFile ("Bank/Lead.tzpr").getFullPathName());
            confirmation.setMessage ("Are you sure you want to overwrite this preset?");
        }

        ~EditorOverwrite() override
        {
            confirmation.hide();
            pumpPending();
        }

        juce::Component window;
        OrvaneOverwriteComponent confirmation { "overwritePresetComponent_", &processor, &menu };
    };
}

TEST_F (EditorOverwrite, OkWritesAndClosesOnlyItself)
{
    processor.setParameter (P::depth, 0.35f);
    confirmation.show (2, OrvaneDialogPictures::warningIcon);
    ASSERT_TRUE (OrvaneOverlay::takesInput (confirmation));

    click (confirmation.getFirstButton());

    EXPECT_TRUE (presets.getChildFile ("Bank/Lead.tzpr").loadFileAsString().contains (">0.35000<"));
    EXPECT_EQ (menu.getText(), "Lead");
    EXPECT_EQ (processor.getActivePresetPath(), "Bank\\Lead.tzpr");
    EXPECT_FALSE (confirmation.isVisible());
    EXPECT_FALSE (OrvaneOverlay::takesInput (confirmation));
    EXPECT_TRUE (window.isVisible());
}

TEST_F (EditorOverwrite, CancelSavesNothing)
{
    const auto before = presets.getChildFile ("Bank/Lead.tzpr").loadFileAsString();
    processor.setParameter (P::depth, 0.35f);
    confirmation.show (2, OrvaneDialogPictures::warningIcon);

    click (confirmation.getSecondButton());

    EXPECT_EQ (presets.getChildFile ("Bank/Lead.tzpr").loadFileAsString(), before);
    EXPECT_EQ (menu.getText(), "Lead*");
    EXPECT_FALSE (confirmation.isVisible());
}

TEST_F (EditorOverwrite, FailedWriteTurnsIntoTheErrorReport)
{
    // The file was replaced by a folder of that name since the question was asked.
    ASSERT_TRUE (presets.getChildFile ("Bank/Lead.tzpr").deleteFile());
    ASSERT_TRUE (presets.getChildFile ("Bank/Lead.tzpr").createDirectory());
    confirmation.show (2, OrvaneDialogPictures::warningIcon);

    click (confirmation.getFirstButton());

    ASSERT_TRUE (confirmation.isVisible());
    EXPECT_TRUE (confirmation.isShowingWriteError());
    EXPECT_EQ (confirmation.getIconKind(), OrvaneDialogPictures::errorIcon);
    EXPECT_TRUE (confirmation.getMessage().contains ("Bank\\Lead.tzpr"));
    EXPECT_EQ (menu.getText(), "Lead*");
    saveSnapshot (confirmation, "overwrite_write_error");

    click (confirmation.getFirstButton());
    EXPECT_FALSE (confirmation.isVisible());
    EXPECT_TRUE (presets.getChildFile ("Bank/Lead.tzpr").isDirectory());
}

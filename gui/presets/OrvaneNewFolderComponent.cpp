#include "OrvaneNewFolderComponent.h"
#include "OrvaneOverlay.h"
#include "../../plugin/PresetStorage.h"

namespace
{
    const juce::Rectangle<int> nameFieldBounds    { 23, 229, 280, 24 };
    const juce::Rectangle<int> okButtonBounds     { 16, 307, 132, 51 };
    const juce::Rectangle<int> cancelButtonBounds { 179, 307, 132, 51 };
    constexpr int buttonRefreshMs = 200;
}

OrvaneNewFolderComponent::OrvaneNewFolderComponent (const juce::String& name,
                                                    juce::FileBrowserComponent* chooserToUse,
                                                    const juce::String& promptText)
    : juce::Component (name),
      chooser (chooserToUse)
{
    panel = OrvaneArtwork::loadScaled (OrvaneArtwork::promptPanel);
    setSize (OrvaneDialogPictures::dialogWidth, OrvaneDialogPictures::dialogHeight);

    promptLabel.setText (promptText, juce::dontSendNotification);
    promptLabel.setJustificationType (juce::Justification::centred);
    promptLabel.setColour (juce::Label::textColourId, OrvaneDialogPictures::textColour());
    promptLabel.setMinimumHorizontalScale (1.0f);
    promptLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (promptLabel);
    promptLabel.setBoundsRelative (0.0f, 0.3f, 1.0f, 0.3f);   // of the prompt, its parent

    nameField.setBounds (nameFieldBounds);
    nameField.setTitle ("Folder name");
    nameField.addListener (this);
    addAndMakeVisible (nameField);

    OrvaneDialogPictures::setButtonKind (okButton, OrvaneDialogPictures::okButtonKind);
    OrvaneDialogPictures::setButtonKind (cancelButton, OrvaneDialogPictures::cancelButtonKind);
    okButton.setBounds (okButtonBounds);
    cancelButton.setBounds (cancelButtonBounds);

    for (auto* button : { &okButton, &cancelButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    alert.setBounds (getLocalBounds());
    alert.setNestedInModalParent (1);
    addChildComponent (alert);

    OrvaneOverlay::prepare (*this, "New Folder");
}

OrvaneNewFolderComponent::~OrvaneNewFolderComponent()
{
    stopTimer();
    nameField.removeListener (this);
}

juce::String OrvaneNewFolderComponent::folderExistsMessage()
{
    return "The folder name already exists! Try a different name.";
}

juce::String OrvaneNewFolderComponent::couldNotCreateMessage()
{
    return "Couldn't create the folder! Try a different name.";
}

//==============================================================================
void OrvaneNewFolderComponent::setNestedInModalParent (int flag)
{
    nested = flag;
}

void OrvaneNewFolderComponent::show()
{
    OrvaneOverlay::show (*this, focusReturn);
    nameField.selectAll();   // the last name typed stays, ready to be replaced

    if (nameField.isShowing())
        nameField.grabKeyboardFocus();

    updateButtons();
    startTimer (buttonRefreshMs);
}

void OrvaneNewFolderComponent::hide()
{
    OrvaneOverlay::hide (*this, nested != 0, focusReturn);
    stopTimer();
}

void OrvaneNewFolderComponent::updateButtons()
{
    const bool hasName = nameField.getText().isNotEmpty();
    okButton.setEnabled (hasName);
    okButton.setAlpha (hasName ? 1.0f : 0.5f);
}

void OrvaneNewFolderComponent::timerCallback()
{
    updateButtons();
}

//==============================================================================
void OrvaneNewFolderComponent::paint (juce::Graphics& g)
{
    if (panel.isValid())
        panel.drawAt (g, 0, 0);
}

void OrvaneNewFolderComponent::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        okClicked();
    else if (button == &cancelButton)
        cancelClicked();
}

void OrvaneNewFolderComponent::textEditorTextChanged (juce::TextEditor&)
{
    // At once, not at the next timer tick: Return pressed right after typing must find OK enabled.
    updateButtons();
}

// The name field keeps Return and Escape to itself: there, as everywhere in the prompt, they mean
// OK and CANCEL.
void OrvaneNewFolderComponent::textEditorReturnKeyPressed (juce::TextEditor&)   { keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }
void OrvaneNewFolderComponent::textEditorEscapeKeyPressed (juce::TextEditor&)   { keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }

bool OrvaneNewFolderComponent::keyPressed (const juce::KeyPress& key)
{
    // OK judged on the name as it is at this key, not at the last tick of the timer.
    if (key == juce::KeyPress::returnKey)
        updateButtons();

    return OrvaneOverlay::clickButtonForKey (key, &okButton, &cancelButton);
}

std::unique_ptr<juce::AccessibilityHandler> OrvaneNewFolderComponent::createAccessibilityHandler()
{
    return OrvaneOverlay::createAccessibilityHandler (*this);
}

void OrvaneNewFolderComponent::okClicked()
{
    const auto name = juce::File::createLegalFileName (nameField.getText()).trim();
    if (name.isEmpty() || chooser == nullptr)
        return;

    const auto target = chooser->getRoot().getChildFile (name);

    if (target.exists())
    {
        alert.setMessage (folderExistsMessage());
        alert.show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::warningIcon);
        return;
    }

    if (! createFolder (target))
    {
        alert.setMessage (couldNotCreateMessage());
        alert.show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::warningIcon);
        return;
    }

    chooser->refresh();
    hide();
}

void OrvaneNewFolderComponent::cancelClicked()
{
    hide();
}

bool OrvaneNewFolderComponent::createFolder (const juce::File& folder) const
{
    if (storage != nullptr)
        return storage->createFolder (folder);

    return folder.createDirectory().wasOk() && folder.isDirectory();
}

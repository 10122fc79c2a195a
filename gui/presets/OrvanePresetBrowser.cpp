#include "OrvanePresetBrowser.h"
#include "OrvanePresetMenu.h"
#include "../../plugin/PluginProcessor.h"

OrvanePresetBrowser::OrvanePresetBrowser (const juce::String& name, const juce::String& titleText,
                                          const juce::File& presetFolder, const juce::String& filePattern,
                                          VireldoTZ7351AudioProcessor* processorToUse, OrvanePresetMenu* presetMenuToUse)
    : OrvaneFileBrowser (name, titleText, presetFolder, filePattern, saveFileKind, saveAsTitle,
                         OrvaneDialogPictures::saveButtonKind),
      storage (presetFolder),
      processor (processorToUse),
      presetMenu (presetMenuToUse),
      overwriteComponent ("overwriteComponent_", processorToUse, presetMenuToUse)
{
    for (auto* overlay : { static_cast<OrvaneAlertComponent*> (&overwriteComponent), &alert })
    {
        overlay->setBounds (getLocalBounds());
        overlay->setNestedInModalParent (1);
        addChildComponent (overlay);
    }

    if (auto* newFolderPrompt = getNewFolderPrompt())
        newFolderPrompt->setPresetStorage (&storage);
}

OrvanePresetBrowser::~OrvanePresetBrowser() = default;

juce::String OrvanePresetBrowser::overwriteQuestion (const juce::String& relativePath)
{
    return "Are you sure you want to overwrite this preset?\n\n\"" + relativePath + "\"";
}

bool OrvanePresetBrowser::isInPresetFolder (const juce::File& file) const
{
    return file == storage.getFolder() || storage.contains (file);
}

juce::String OrvanePresetBrowser::getTypedPresetPath() const
{
    const auto* fileChooser = getChooser();
    if (fileChooser == nullptr)
        return {};

    const auto selected = getSelectedFile();
    if (selected == fileChooser->getRoot() || ! isInPresetFolder (selected))
        return {};

    // The extension test is exact: "Lead.TZPR" becomes "Lead.TZPR.tzpr".
    auto path = selected.getFullPathName();
    if (! path.endsWith (PresetPaths::fileExtension))
        path << PresetPaths::fileExtension;

    return path;
}

juce::File OrvanePresetBrowser::getSaveTarget() const
{
    // The chooser takes a backslash as part of one file name, the storage as a separator:
    // the storage's reading is the one the write follows.
    const auto typedPath = getTypedPresetPath();
    return typedPath.isNotEmpty() ? storage.resolve (typedPath) : juce::File();
}

//==============================================================================
void OrvanePresetBrowser::updateButtons()
{
    auto* fileChooser = getChooser();
    if (fileChooser == nullptr)
        return;

    // Only inside the preset folder or its sub-folders: the storage's own containment test.
    if (! isInPresetFolder (getSelectedFile()))
    {
        setButtonUsable (getOkButton(), false);
        setButtonUsable (getNewFolderButton(), false);
        return;
    }

    setButtonUsable (getOkButton(), fileChooser->currentFileIsValid());
    setButtonUsable (getNewFolderButton(), true);
}

void OrvanePresetBrowser::okClicked()
{
    auto* fileChooser = getChooser();
    if (presetMenu == nullptr || processor == nullptr || fileChooser == nullptr)
        return;

    const auto typedPath = getTypedPresetPath();

    if (typedPath.isNotEmpty())
    {
        const auto targetFile = getSaveTarget();
        const bool writable = targetFile != juce::File();
        const auto relativePath = storage.storedPathOf (writable ? targetFile : juce::File (typedPath));

        if (writable && targetFile.existsAsFile())
        {
            overwriteComponent.setBounds (getLocalBounds());
            overwriteComponent.setTargetPath (targetFile.getFullPathName());
            overwriteComponent.setMessage (overwriteQuestion (relativePath));
            overwriteComponent.show (OrvaneAlertComponent::okAndCancel, OrvaneDialogPictures::warningIcon);
        }
        else if (writable && presetMenu->savePreset (processor, targetFile.getFullPathName()))
        {
            processor->setActivePresetPath (presetMenu->getCurrentPath());
            fileChooser->refresh();
            hide();
        }
        else
        {
            // Nothing was written (the write failed, or the name leads out of the folder: a ".."
            // or a link to elsewhere); the browser stays open so the user can choose another place.
            alert.setMessage (OrvaneOverwriteComponent::couldNotSaveMessage (relativePath));
            alert.show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::errorIcon);
        }
    }

    processor->updateHostDisplay();
}

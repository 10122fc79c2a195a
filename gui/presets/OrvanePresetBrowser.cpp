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

    const auto selected = getSelectedFile();

    if (isInPresetFolder (selected) && selected != fileChooser->getRoot())
    {
        // The extension test is exact: "Lead.TZPR" becomes "Lead.TZPR.tzpr".
        auto target = selected.getFullPathName();
        if (! target.endsWith (PresetPaths::fileExtension))
            target << PresetPaths::fileExtension;

        const juce::File targetFile (target);
        const auto relativePath = storage.storedPathOf (targetFile);

        if (targetFile.existsAsFile())
        {
            overwriteComponent.setBounds (getLocalBounds());
            overwriteComponent.setTargetPath (target);
            overwriteComponent.setMessage (overwriteQuestion (relativePath));
            overwriteComponent.show (OrvaneAlertComponent::okAndCancel, OrvaneDialogPictures::warningIcon);
        }
        else if (presetMenu->savePreset (processor, target))
        {
            processor->setActivePresetPath (presetMenu->getCurrentPath());
            fileChooser->refresh();
            hide();
        }
        else
        {
            // Nothing was written; the browser stays open so the user can choose another place.
            alert.setMessage (OrvaneOverwriteComponent::couldNotSaveMessage (relativePath));
            alert.show (OrvaneAlertComponent::okOnly, OrvaneDialogPictures::errorIcon);
        }
    }

    processor->updateHostDisplay();
}

#include "OrvaneOverwriteComponent.h"
#include "OrvanePresetMenu.h"
#include "../../plugin/PluginProcessor.h"

OrvaneOverwriteComponent::OrvaneOverwriteComponent (const juce::String& name,
                                                    VireldoTZ7351AudioProcessor* processorToUse,
                                                    OrvanePresetMenu* presetMenuToUse)
    : OrvaneAlertComponent (name),
      processor (processorToUse),
      presetMenu (presetMenuToUse)
{
}

OrvaneOverwriteComponent::~OrvaneOverwriteComponent() = default;

void OrvaneOverwriteComponent::setTargetPath (const juce::String& path)   { targetPath = path; }
juce::String OrvaneOverwriteComponent::getTargetPath() const               { return targetPath; }

juce::String OrvaneOverwriteComponent::couldNotSaveMessage (const juce::String& shownPath)
{
    return "Couldn't save the preset!\n\n\"" + shownPath + "\"\n\nThe folder may be read-only or the disk full.";
}

void OrvaneOverwriteComponent::show (int newButtonMode, int newIconKind)
{
    showingWriteError = false;
    OrvaneAlertComponent::show (newButtonMode, newIconKind);
}

void OrvaneOverwriteComponent::firstButtonClicked()
{
    if (showingWriteError)
    {
        showingWriteError = false;
        hide();
        return;
    }

    if (saveToTarget())
        hide();
}

void OrvaneOverwriteComponent::secondButtonClicked()
{
    showingWriteError = false;
    hide();
}

bool OrvaneOverwriteComponent::saveToTarget()
{
    if (presetMenu == nullptr || processor == nullptr)
        return true;   // nothing to save with: the confirmation just closes

    if (! presetMenu->savePreset (processor, targetPath))
    {
        // Nothing was written: say so instead of letting the user believe the preset is safe.
        const auto shownPath = presetMenu->getStorage().storedPathOf (juce::File (PresetPaths::toNative (targetPath)));
        setMessage (couldNotSaveMessage (shownPath.isNotEmpty() ? shownPath : targetPath));
        OrvaneAlertComponent::show (okOnly, OrvaneDialogPictures::errorIcon);
        showingWriteError = true;
        return false;
    }

    processor->setActivePresetPath (presetMenu->getCurrentPath());
    processor->updateHostDisplay();
    return true;
}

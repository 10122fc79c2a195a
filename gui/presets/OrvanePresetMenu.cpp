#include "OrvanePresetMenu.h"
#include "../../plugin/PluginProcessor.h"

namespace
{
    constexpr const char* modifiedMark = "*";
}

OrvanePresetMenu::OrvanePresetMenu (const juce::String& name)
    : OrvaneOptionMenuTree (name)
{
    storage = PresetStorage (getRootFile());
}

OrvanePresetMenu::~OrvanePresetMenu() = default;

void OrvanePresetMenu::setRootFolder (const juce::String& path)
{
    OrvaneOptionMenuTree::setRootFolder (path);
    storage = PresetStorage (getRootFile());
}

//==============================================================================
void OrvanePresetMenu::setCurrentItem (const juce::String& relativePath)
{
    if (selectPath (relativePath))
    {
        setText (getItemName (getCurrentItemId() - 1), juce::dontSendNotification);
        modified = 0;
    }
    else
    {
        // No such file (yet): the name is shown as an unsaved preset.
        setText (PresetPaths::displayName (getCurrentPath()) + modifiedMark, juce::dontSendNotification);
        modified = 1;
    }
}

void OrvanePresetMenu::selectItem (int id)
{
    if (selectId (id))
        modified = 0;
}

void OrvanePresetMenu::itemChosen (int id)
{
    if (id <= 0 || id >= getNextItemId())
        return;

    OrvaneOptionMenuTree::itemChosen (id);
    modified = 0;
}

juce::String OrvanePresetMenu::getAccessibleValue() const
{
    // A reader skips or spells out the "*"; the word says what it means.
    if (modified != 0 && getText().endsWith (modifiedMark))
        return getText().dropLastCharacters (1) + ", modified";

    return getText();
}

//==============================================================================
void OrvanePresetMenu::markModified()
{
    if (modified != 0)
        return;

    setText (getText() + modifiedMark, juce::dontSendNotification);
    modified = 1;
}

void OrvanePresetMenu::setModified (int flag)
{
    modified = flag;
}

void OrvanePresetMenu::refreshModifiedMark (VireldoTZ7351AudioProcessor* processor)
{
    if (processor != nullptr && getCurrentPath().isNotEmpty()
          && storage.differsFromLiveValues (*processor, getCurrentPath()))
        markModified();
}

int OrvanePresetMenu::loadPreset (VireldoTZ7351AudioProcessor* processor, const juce::String& path)
{
    if (processor == nullptr || path.isEmpty())
        return PatchResult::notAPatch;

    return storage.load (*processor, path);
}

bool OrvanePresetMenu::savePreset (VireldoTZ7351AudioProcessor* processor, const juce::String& path)
{
    if (processor == nullptr || path.isEmpty())
        return false;

    const auto relativePath = storage.storedPathOf (storage.resolve (path));

    if (relativePath.isEmpty() || ! storage.save (*processor, path))
        return false;

    forgetListing();
    setCurrentItem (relativePath);
    return true;
}

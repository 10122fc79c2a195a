#pragma once

#include "OrvaneAlertComponent.h"

class VireldoTZ7351AudioProcessor;
class OrvanePresetMenu;

/** The "overwrite this preset?" confirmation: OK writes the preset to the target file through
    the preset menu (which selects it), records the new path in the processor and tells the
    host; CANCEL closes without saving. A write that fails turns the confirmation into the
    error alert (one OK button, error icon): nothing was saved, the old file and the menu stay
    as they were, and OK then only closes.

    How the editor uses it ("overwritePresetComponent_"): construct with the processor and the
    preset menu, addChildComponent, setBounds (0, 0, 325, 454); for "Save Preset" on an
    existing file: setTargetPath (the full path), setMessage (the question) and
    show (2, OrvaneDialogPictures::warningIcon). */
class OrvaneOverwriteComponent : public OrvaneAlertComponent
{
public:
    OrvaneOverwriteComponent (const juce::String& name,
                              VireldoTZ7351AudioProcessor* processor,
                              OrvanePresetMenu* presetMenu);
    ~OrvaneOverwriteComponent() override;

    /** The full path of the file to overwrite. */
    void setTargetPath (const juce::String& path);
    juce::String getTargetPath() const;

    /** Whether the confirmation currently reports a failed write instead of asking. */
    bool isShowingWriteError() const noexcept   { return showingWriteError; }

    void show (int buttonMode, int iconKind) override;
    void firstButtonClicked() override;
    void secondButtonClicked() override;

    /** The message of a write that failed. */
    static juce::String couldNotSaveMessage (const juce::String& shownPath);

protected:
    /** Writes the preset to the target path; on failure shows the write error and answers false. */
    bool saveToTarget();

private:
    juce::String targetPath;
    VireldoTZ7351AudioProcessor* processor = nullptr;
    OrvanePresetMenu* presetMenu = nullptr;
    bool showingWriteError = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneOverwriteComponent)
};

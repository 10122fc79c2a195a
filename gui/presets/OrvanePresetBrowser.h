#pragma once

#include "OrvaneFileBrowser.h"
#include "OrvaneOverwriteComponent2.h"
#include "../../plugin/PresetStorage.h"

/** The "Save Preset As..." dialog: the save browser limited to the preset folder. SAVE and
    NEW FOLDER work only inside the preset folder or its sub-folders (the preset storage's
    containment test, so a sibling folder with a similar name, "..", or a link leading out are
    outside). A name without ".tzpr" (exactly so, lower case) gets it appended; a separator in
    the name (either one) leads into a sub-folder, as in every stored preset path. An existing
    file brings up the overwrite question ("overwriteComponent_"), which saves and closes both
    on OK. A write that fails is reported by the browser's error alert ("alertComponent_") and
    the browser stays open with nothing changed.

    How the editor uses it ("savePresetBrowser_"): construct with the preset folder,
    PresetPaths::filePattern, the processor and the preset menu; addChildComponent; call
    show() for "Save Preset As..." and for "Save Preset" when the current file does not exist.
    After a save the preset menu shows the new name and the processor's active preset path is
    set; the host display is updated. */
class OrvanePresetBrowser : public OrvaneFileBrowser
{
public:
    OrvanePresetBrowser (const juce::String& name, const juce::String& titleText,
                         const juce::File& presetFolder, const juce::String& filePattern,
                         VireldoTZ7351AudioProcessor* processor, OrvanePresetMenu* presetMenu);
    ~OrvanePresetBrowser() override;

    void okClicked() override;
    void updateButtons() override;

    OrvaneOverwriteComponent2& getOverwriteComponent() noexcept   { return overwriteComponent; }
    OrvaneAlertComponent& getAlert() noexcept                     { return alert; }
    const PresetStorage& getStorage() const noexcept              { return storage; }

    /** The preset folder itself or anything inside it (the storage's containment test). */
    bool isInPresetFolder (const juce::File& file) const;

    /** The full path typed: the chooser's folder joined with the name in the file name box,
        ".tzpr" appended unless it ends exactly so. Empty without a name or outside the folder. */
    juce::String getTypedPresetPath() const;

    /** The file SAVE writes: the typed path resolved as the preset storage resolves every stored
        path, so either separator in the name leads into a sub-folder. Empty when it leads out of
        the preset folder. The "does it exist?" question and the write both use this one file. */
    juce::File getSaveTarget() const;

    /** The question asked before an existing preset is replaced. */
    static juce::String overwriteQuestion (const juce::String& relativePath);

private:
    PresetStorage storage;
    VireldoTZ7351AudioProcessor* processor = nullptr;
    OrvanePresetMenu* presetMenu = nullptr;
    OrvaneOverwriteComponent2 overwriteComponent;
    OrvaneAlertComponent alert { "alertComponent_" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePresetBrowser)
};

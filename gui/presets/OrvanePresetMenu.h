#pragma once

#include "OrvaneOptionMenuTree.h"
#include "../../plugin/PresetStorage.h"

class VireldoTZ7351AudioProcessor;

/** The preset field at the top of the editor: the folder-tree menu of the preset files, the
    trailing "*" that marks unsaved changes, and the file operations that tie the list to the
    processor. Every preset read and write goes through the preset storage of the root folder:
    a stored path that leads outside the folder (a "..", a root, a link leading out) names no
    file, and a write replaces the file only once it is complete.

    How the editor uses it: construct with "presetMenu_"-style name; setRootFolder (the preset
    folder), setWildcard (PresetPaths::filePattern), setCurrentItem (the processor's
    getActivePresetPath()), addListener. On labelTextChanged, read getCurrentPath() and load
    it with loadPreset. After a preset change the editor re-synchronises with setCurrentItem
    (cheap when nothing on disk changed) and calls refreshModifiedMark; a knob turn calls
    markModified. Saving goes through savePreset, which answers whether the file was written:
    on false nothing changed (old file and shown name as they were) and the caller tells the
    user; the save browser and the overwrite confirmation do so with their error alert.
    The menu holds no pointer to the processor; each operation takes it (null is allowed and
    does nothing). */
class OrvanePresetMenu : public OrvaneOptionMenuTree
{
public:
    explicit OrvanePresetMenu (const juce::String& name);
    ~OrvanePresetMenu() override;

    /** Appends "*" to the shown name once, however many changes follow. */
    virtual void markModified();
    /** Marks the name when the current preset file differs from the live values. */
    virtual void refreshModifiedMark (VireldoTZ7351AudioProcessor* processor);
    /** Applies the preset at a path (relative to the root, or a full path inside it): the
        processor's result code (PatchResult), 0 when there is no readable file inside the folder. */
    virtual int loadPreset (VireldoTZ7351AudioProcessor* processor, const juce::String& path);
    /** Writes the processor's preset document to a path (relative or full, inside the root;
        missing folders are created) and selects it. False when nothing was written; the menu
        then keeps its previous state. */
    virtual bool savePreset (VireldoTZ7351AudioProcessor* processor, const juce::String& path);
    virtual void setModified (int flag);

    bool isModified() const noexcept   { return modified != 0; }

    /** The storage of the root folder: resolving, containment, reading and writing. */
    const PresetStorage& getStorage() const noexcept   { return storage; }

    /** The shown name, its mark spoken as a word: "Init, modified". */
    juce::String getAccessibleValue() const override;

    void setRootFolder (const juce::String& path) override;
    void setCurrentItem (const juce::String& relativePath) override;
    void selectItem (int id) override;
    void itemChosen (int id) override;

private:
    PresetStorage storage;
    int modified = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePresetMenu)
};

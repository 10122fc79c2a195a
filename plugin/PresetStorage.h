#pragma once

#include "PresetPaths.h"

#include <filesystem>
#include <functional>

class VireldoTZ7351AudioProcessor;

/** The preset files of one preset folder: what the preset menu, the save browser and the editor
    use to find, read, compare and write presets.

    Stored paths come from host state and from preset files made elsewhere, so they are outside
    input. A path that would lead out of the folder (a ".." component, a path that starts at a
    root, a symbolic link on the way that points outside, or one that points nowhere) resolves to
    no file at all: loading it applies nothing, and "Save Preset" finds no file to overwrite.
    The stored text itself is never changed here. */
class PresetStorage
{
public:
    /** The folder is injectable so that tests never touch the user's documents. */
    explicit PresetStorage (juce::File presetFolder = PresetPaths::defaultFolder());

    const juce::File& getFolder() const noexcept     { return folder; }

    /** Whether candidate is folder itself or lies below it, compared component by component; both
        must already be resolved (no "." or ".." components, links followed). */
    static bool isAtOrBelow (const std::filesystem::path& candidate, const std::filesystem::path& folder);

    /** The file a stored path names: relative to the folder, or a full path that starts with the
        folder's own. An empty File when the path leads outside the folder. */
    juce::File resolve (const juce::String& storedPath) const;

    /** The stored form (relative, with backslashes) of a file inside the folder; empty otherwise. */
    juce::String storedPathOf (const juce::File& file) const;

    /** Whether a file lies inside the folder, judged as resolve judges stored paths (so a
        sibling folder whose name starts with the folder's, "..", or a link leading out are
        outside). The folder itself is not inside. */
    bool contains (const juce::File& file) const;

    /** Creates a folder inside the preset folder (with any missing parents); false when it
        would lie outside or cannot be created. */
    bool createFolder (const juce::File& newFolder) const;

    /** Reads the preset a stored path names and applies it to the active channel of the
        processor's current program: the result code of its readPatchXml, or 0 when there is no
        such file inside the folder or it cannot be read. The caller sets the preset path. */
    int load (VireldoTZ7351AudioProcessor& processor, const juce::String& storedPath) const;

    /** Whether the preset a stored path names differs from the live values; false when there is
        no readable preset. */
    bool differsFromLiveValues (VireldoTZ7351AudioProcessor& processor, const juce::String& storedPath) const;

    /** Writes the processor's preset document to the file a stored path names, creating missing
        folders below the preset folder. False, with any old file left as it was, when the path
        leads outside the folder or the write fails. The caller records the new path. */
    bool save (VireldoTZ7351AudioProcessor& processor, const juce::String& storedPath) const;

    /** Applies preset text (the content of a preset file); the result code of readPatchXml. */
    static int applyPresetText (VireldoTZ7351AudioProcessor& processor, const void* utf8, size_t numBytes);

private:
    juce::File folder;
};

/** Writes a file through a hidden temporary file in the same folder that then replaces the target,
    so an interrupted or failed write leaves the old file as it was. writeContent returns false
    when it could not write everything. */
bool replaceFileAtomically (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent);

#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The window size the user chose in the File menu: 100, 150 or 200 %. It belongs to the user and
    the screen, not to a song: it lives in a settings file of its own in the user's application
    settings folder ("Orvane/VireldoTZ7351.settings"), never in presets or host state, and every
    editor opened later starts at it. */
class WindowSizeSetting
{
public:
    static constexpr int normalPercent = 100;
    static constexpr int choices[] { 100, 150, 200 };

    /** "Orvane/VireldoTZ7351.settings" in the user's application settings folder (~/.config on Linux). */
    static juce::File defaultFile();

    explicit WindowSizeSetting (juce::File settingsFile = defaultFile());

    /** The remembered size; 100 when nothing valid is stored (no file, an unreadable file, or a
        value that is not one of the choices). */
    int load() const;

    /** Remembers a size at once; a value that is not one of the choices is ignored. */
    void save (int percent) const;

    static bool isChoice (int percent) noexcept;

    const juce::File& getFile() const noexcept  { return file; }

private:
    juce::PropertiesFile::Options options() const;

    const juce::File file;
};

#pragma once

#include <juce_core/juce_core.h>

/** Preset paths are stored relative to the preset folder, with backslashes as separators (the
    form every saved project and preset file carries). Either separator is accepted when reading;
    the file system's own separator is used only when a path is turned into a file. */
namespace PresetPaths
{
    /** The preset folder below the user's documents folder, in the stored form. */
    constexpr const char* folderBelowDocuments = "Orvane\\Presets\\VireldoTZ7351";
    constexpr const char* fileExtension = ".tzpr";
    constexpr const char* filePattern = "*.tzpr";
    constexpr juce::juce_wchar storedSeparator = '\\';

    /** Where the user manual is installed and where the editor's File menu opens it from: this
        folder below the documents folder (stored form), and the file in it. */
    constexpr const char* manualFolderBelowDocuments = "Orvane\\User Manuals";
    constexpr const char* manualFileName = "VireldoTZ7351 Manual.pdf";

    /** The file name without its extension: the text after the last separator up to the last dot
        after it, or all of it when there is no dot ("Init.tzpr" -> "Init"). */
    juce::String displayName (const juce::String& storedPath);

    /** The user's documents folder joined with folderBelowDocuments. */
    juce::File defaultFolder();

    /** The components of a path, split at either separator; empty components are dropped. */
    juce::StringArray components (const juce::String& path);

    /** Whether a path, taken as relative to a folder, stays below it: it names something, does
        not start at a root (a separator, a drive such as "C:", a server, "~"), and has no ".." component. */
    bool staysBelowFolder (const juce::String& path);

    /** The path with the file system's own separator. */
    juce::String toNative (const juce::String& path);

    /** The path with backslashes, the stored form. */
    juce::String toStored (const juce::String& path);
}

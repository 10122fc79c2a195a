/*
 * Converts preset paths between separators and judges them by their text alone; links on the disk
 * are followed in PresetStorage::resolve. Splitting brings a path to the stored form first, so
 * both separators count alike, and the containment check builds on that split.
 */
#include "PresetPaths.h"

namespace PresetPaths
{
namespace
{
    bool isSeparator (juce::juce_wchar c) noexcept   { return c == '\\' || c == '/'; }

    juce::String withSeparator (const juce::String& path, juce::juce_wchar separator)
    {
        return path.replaceCharacter (separator == '/' ? '\\' : '/', separator);
    }

    /** "/x", "\\server\x", "C:\x", "C:x" and "~/x" all start somewhere else than the folder. */
    bool startsAtARoot (const juce::String& path)
    {
        return isSeparator (path[0]) || path[0] == '~'
            || (juce::CharacterFunctions::isLetter (path[0]) && path[1] == ':');
    }
}

juce::String displayName (const juce::String& storedPath)
{
    // Without a separator both searches give -1, so the name starts at 0; "Bank\Soft.v2.tzpr"
    // gives 4, then "Soft.v2".
    const auto lastSeparator = juce::jmax (storedPath.lastIndexOfChar ('\\'), storedPath.lastIndexOfChar ('/'));
    const auto fileName = storedPath.substring (lastSeparator + 1);
    const auto lastDot = fileName.lastIndexOfChar ('.');
    return lastDot >= 0 ? fileName.substring (0, lastDot) : fileName;
}

juce::File defaultFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
               .getChildFile (toNative (folderBelowDocuments));
}

juce::StringArray components (const juce::String& path)
{
    juce::StringArray parts;
    parts.addTokens (toStored (path), juce::String::charToString (storedSeparator), {});
    parts.removeEmptyStrings (false);
    return parts;
}

bool staysBelowFolder (const juce::String& path)
{
    const auto parts = components (path);

    // Tests the original path because splitting drops a leading separator: "/x" would pass as
    // plain "x".
    if (parts.isEmpty() || startsAtARoot (path))
        return false;

    // Compares whole components, so "a..b" passes, while "a\..\b" is refused although it ends
    // inside.
    return ! parts.contains ("..");
}

juce::String toNative (const juce::String& path)
{
    return withSeparator (path, juce::File::getSeparatorChar());
}

juce::String toStored (const juce::String& path)
{
    return withSeparator (path, storedSeparator);
}
}

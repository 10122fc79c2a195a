#include "PresetStorage.h"
#include "PatchDocument.h"
#include "PluginProcessor.h"

#include <filesystem>

namespace
{
    namespace fs = std::filesystem;

    fs::path toPath (const juce::String& path)   { return fs::u8path (path.toStdString()); }

    /** Whether candidate lies strictly below root (both without "." and ".." components). */
    bool isBelow (const fs::path& candidate, const fs::path& root)
    {
        return candidate != root && PresetStorage::isAtOrBelow (candidate, root);
    }

    /** Whether the path from the folder through these components ends inside the folder, with
        every symbolic link on the way pointing to something that exists inside it. A link to
        nowhere is refused too: what it would point to could be created later, anywhere. */
    bool leadsInside (const juce::File& folder, const juce::StringArray& components)
    {
        std::error_code rootError;
        const auto root = fs::weakly_canonical (toPath (folder.getFullPathName()), rootError);
        if (rootError || root.empty())
            return false;

        auto walk = toPath (folder.getFullPathName());

        for (const auto& component : components)
        {
            walk /= toPath (component);

            std::error_code statusError;
            if (fs::is_symlink (fs::symlink_status (walk, statusError)))
            {
                std::error_code linkError;
                const auto target = fs::canonical (walk, linkError);
                if (linkError || ! isBelow (target, root))
                    return false;
            }
        }

        std::error_code error;
        const auto resolved = fs::weakly_canonical (walk, error);
        return ! error && isBelow (resolved, root);
    }

    /** The content of a preset file, if it is a readable file of a sensible size. */
    bool readPresetFile (const juce::File& file, juce::MemoryBlock& content)
    {
        if (! file.existsAsFile())
            return false;

        juce::FileInputStream in (file);
        if (! in.openedOk() || in.getTotalLength() > (juce::int64) PatchDocument::maxTextBytes)
            return false;

        in.readIntoMemoryBlock (content, (juce::int64) PatchDocument::maxTextBytes + 1);
        return content.getSize() <= PatchDocument::maxTextBytes;
    }
}

//==============================================================================
PresetStorage::PresetStorage (juce::File presetFolder) : folder (std::move (presetFolder)) {}

juce::File PresetStorage::resolve (const juce::String& storedPath) const
{
    if (folder == juce::File())
        return {};

    // A full path is accepted when it starts with the folder's own; what follows is then relative.
    auto relativePath = storedPath;
    const auto folderPrefix = folder.getFullPathName() + juce::File::getSeparatorString();
    const auto nativePath = PresetPaths::toNative (storedPath);

    if (juce::File::areFileNamesCaseSensitive() ? nativePath.startsWith (folderPrefix)
                                                : nativePath.startsWithIgnoreCase (folderPrefix))
        relativePath = nativePath.substring (folderPrefix.length());

    if (! PresetPaths::staysBelowFolder (relativePath))
        return {};

    // Joined by hand: the framework would read a leading "~" or drive as a root of its own.
    const auto components = PresetPaths::components (relativePath);
    const juce::File file (folderPrefix + components.joinIntoString (juce::File::getSeparatorString()));

    return leadsInside (folder, components) ? file : juce::File();
}

juce::String PresetStorage::storedPathOf (const juce::File& file) const
{
    if (folder == juce::File() || ! file.isAChildOf (folder))
        return {};

    return PresetPaths::toStored (file.getRelativePathFrom (folder));
}

bool PresetStorage::contains (const juce::File& file) const
{
    const auto storedPath = storedPathOf (file);
    return storedPath.isNotEmpty() && resolve (storedPath) != juce::File();
}

bool PresetStorage::createFolder (const juce::File& newFolder) const
{
    return contains (newFolder) && newFolder.createDirectory().wasOk() && newFolder.isDirectory();
}

int PresetStorage::load (VireldoTZ7351AudioProcessor& processor, const juce::String& storedPath) const
{
    juce::MemoryBlock content;
    if (! readPresetFile (resolve (storedPath), content))
        return PatchResult::notAPatch;

    return applyPresetText (processor, content.getData(), content.getSize());
}

bool PresetStorage::differsFromLiveValues (VireldoTZ7351AudioProcessor& processor, const juce::String& storedPath) const
{
    juce::MemoryBlock content;
    if (! readPresetFile (resolve (storedPath), content))
        return false;

    auto xml = PatchDocument::parse (content.getData(), content.getSize());
    return xml != nullptr && processor.differsFromPatch (xml.release());
}

bool PresetStorage::save (VireldoTZ7351AudioProcessor& processor, const juce::String& storedPath) const
{
    const auto file = resolve (storedPath);
    if (file == juce::File() || file.isDirectory() || file.getParentDirectory().createDirectory().failed())
        return false;

    juce::XmlElement root (PatchDocument::rootTag);
    processor.fillPatchXml (root, true);
    const auto text = PatchDocument::presetFileText (root);

    return replaceFileAtomically (file, [&text] (juce::OutputStream& out)
    {
        return out.writeText (text, false, false, nullptr);
    });
}

int PresetStorage::applyPresetText (VireldoTZ7351AudioProcessor& processor, const void* utf8, size_t numBytes)
{
    auto xml = PatchDocument::parse (utf8, numBytes);
    if (xml == nullptr)
        return PatchResult::notAPatch;

    return processor.readPatchXml (xml.release(), true);
}

//==============================================================================
bool replaceFileAtomically (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writeContent)
{
    // Hidden, so a preset list built meanwhile (or after a crash) does not show it.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! writeContent (out))
            return false;

        out.flush();   // also forces the data to the disk before the rename
        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

bool PresetStorage::isAtOrBelow (const std::filesystem::path& candidate, const std::filesystem::path& folder)
{
    auto c = candidate.begin();

    for (const auto& part : folder)
    {
        if (c == candidate.end() || *c != part)
            return false;

        ++c;
    }

    return true;
}
